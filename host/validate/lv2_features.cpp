/*
 * Builds the host side of LV2: UridMap numbers URIs from 1 and unmaps them back, kOffered lists
 * what offersFeature accepts, and InstanceFeatures fills in the options, log, worker and feature
 * list that instantiate receives. Those entries point into UridMap and InstanceFeatures, so both
 * must stay in place while the instance lives. During run, schedule calls are stored in a fixed
 * request buffer. answerWork, called outside run, replays them into the worker, collects its
 * responses the same way and delivers them before end_run.
 */
#include "lv2_features.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>

#include <cstdarg>
#include <cstring>

namespace zu::validate {

namespace {

struct Offered {
    const char* uri;
    const char* shortName;
};

// Includes three properties a plug-in declares of itself that need nothing from the host, so
// offersFeature accepts them although no instance lists them.
constexpr Offered kOffered[] = {
    {LV2_URID__map, "urid:map"},
    {LV2_URID__unmap, "urid:unmap"},
    {LV2_OPTIONS__options, "options:options"},
    {LV2_BUF_SIZE__boundedBlockLength, "bufsz:boundedBlockLength"},
    {LV2_BUF_SIZE__fixedBlockLength, "bufsz:fixedBlockLength"},
    {LV2_BUF_SIZE__powerOf2BlockLength, "bufsz:powerOf2BlockLength"},
    {LV2_LOG__log, "log:log"},
    {LV2_WORKER__schedule, "worker:schedule"},
    {LV2_CORE__isLive, "lv2:isLive"},
    {LV2_CORE__inPlaceBroken, "lv2:inPlaceBroken"},
    {LV2_CORE__hardRTCapable, "lv2:hardRTCapable"},
};

// The log's printf and vprintf entries swallow every message and return 0.
int printNothing(LV2_Log_Handle, LV2_URID, const char*, ...) {
    return 0;
}

int printNothingV(LV2_Log_Handle, LV2_URID, const char*, va_list) {
    return 0;
}

// Appends a size and the bytes to a fixed buffer; false when they do not fit.
template <std::size_t N>
bool append(std::array<std::uint8_t, N>& buffer, std::size_t& used, std::uint32_t size,
            const void* data) {
    // Each record takes a 4-byte size plus its bytes: with 16300 of 16384 used, a 100-byte record
    // needs 104 but only 84 remain, so it is refused.
    if (N - used < sizeof size + size) return false;
    std::memcpy(buffer.data() + used, &size, sizeof size);
    std::memcpy(buffer.data() + used + sizeof size, data, size);
    used += sizeof size + size;
    return true;
}

} // namespace

UridMap::UridMap() {
    mapFeature.handle = this;
    // Captureless lambdas convert to the C function pointers the features need, and the handle
    // carries this back to the object.
    mapFeature.map = [](LV2_URID_Map_Handle self, const char* uri) {
        return static_cast<UridMap*>(self)->map(uri);
    };
    unmapFeature.handle = this;
    unmapFeature.unmap = [](LV2_URID_Unmap_Handle self, LV2_URID urid) {
        return static_cast<UridMap*>(self)->unmap(urid);
    };
}

LV2_URID UridMap::map(const char* uri) {
    // A new URI gets one past the current count, so numbering starts at 1: mapping a, b and then a
    // again gives 1, 2, 1. The vector keeps a pointer to the map's key, which stays in place as
    // the map grows.
    const auto [at, added] = ids.try_emplace(uri, static_cast<LV2_URID>(uris.size() + 1));
    if (added) uris.push_back(&at->first);
    return at->second;
}

const char* UridMap::unmap(LV2_URID urid) const {
    // 0, and any number past the last mapped one, gives null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

bool offersFeature(const std::string& uri) {
    for (const Offered& o : kOffered)
        if (uri == o.uri) return true;
    return false;
}

std::string offeredFeatures() {
    std::string text;
    for (const Offered& o : kOffered)
        text += (text.empty() ? "" : ", ") + std::string(o.shortName);
    return text;
}

InstanceFeatures::InstanceFeatures(UridMap& urids, double rate, int maxBlock, bool fixedBlocks)
    : sampleRate(static_cast<float>(rate)), maxBlockLength(maxBlock), nominalBlock(maxBlock),
      sequenceSize(8192) {
    // Without fixed blocks, the minimum block length is offered as 0.
    if (fixedBlocks) minBlock = maxBlock;
    const LV2_URID intType = urids.map(LV2_ATOM__Int);
    // The last, all-zero entry ends the option list for the plug-in.
    options = {{
        {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_PARAMETERS__sampleRate), sizeof sampleRate,
         urids.map(LV2_ATOM__Float), &sampleRate},
        {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__minBlockLength), sizeof minBlock, intType,
         &minBlock},
        {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof maxBlockLength,
         intType, &maxBlockLength},
        {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__nominalBlockLength), sizeof nominalBlock,
         intType, &nominalBlock},
        {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__sequenceSize), sizeof sequenceSize,
         intType, &sequenceSize},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    }};
    log = {this, printNothing, printNothingV};
    worker = {this, schedule};
    features = {
        {LV2_URID__map, &urids.mapFeature},
        {LV2_URID__unmap, &urids.unmapFeature},
        {LV2_OPTIONS__options, options.data()},
        {LV2_BUF_SIZE__boundedBlockLength, nullptr},
        {LV2_LOG__log, &log},
        {LV2_WORKER__schedule, &worker},
    };
    if (fixedBlocks) {
        features.push_back({LV2_BUF_SIZE__fixedBlockLength, nullptr});
        features.push_back({LV2_BUF_SIZE__powerOf2BlockLength, nullptr});
    }
    // Pointers are taken only after the last push_back, since growing the vector moves its
    // entries; the list ends with null.
    for (const LV2_Feature& f : features)
        pointers.push_back(&f);
    pointers.push_back(nullptr);
}

LV2_Worker_Status InstanceFeatures::schedule(LV2_Worker_Schedule_Handle self, std::uint32_t size,
                                             const void* data) {
    auto& me = *static_cast<InstanceFeatures*>(self);
    // When the buffer is full, the plug-in gets LV2_WORKER_ERR_NO_SPACE and the request is not
    // kept.
    return append(me.requests, me.requestBytes, size, data) ? LV2_WORKER_SUCCESS
                                                            : LV2_WORKER_ERR_NO_SPACE;
}

LV2_Worker_Status InstanceFeatures::respond(LV2_Worker_Respond_Handle self, std::uint32_t size,
                                            const void* data) {
    auto& me = *static_cast<InstanceFeatures*>(self);
    return append(me.responses, me.responseBytes, size, data) ? LV2_WORKER_SUCCESS
                                                              : LV2_WORKER_ERR_NO_SPACE;
}

void InstanceFeatures::answerWork(LV2_Handle handle, const LV2_Worker_Interface* interface) {
    if (interface == nullptr) {
        // Without a worker interface, the requests are dropped.
        requestBytes = 0;
        return;
    }
    for (std::size_t at = 0; at < requestBytes;) {
        std::uint32_t size;
        std::memcpy(&size, requests.data() + at, sizeof size);
        // Each stored size is read back, and the bytes after it are passed to work, whose respond
        // calls fill the response buffer.
        interface->work(handle, respond, this, size, requests.data() + at + sizeof size);
        at += sizeof size + size;
    }
    requestBytes = 0;
    for (std::size_t at = 0; at < responseBytes;) {
        std::uint32_t size;
        std::memcpy(&size, responses.data() + at, sizeof size);
        // Responses are delivered only after every request has been worked, and only when
        // work_response exists.
        if (interface->work_response)
            interface->work_response(handle, size, responses.data() + at + sizeof size);
        at += sizeof size + size;
    }
    responseBytes = 0;
    if (interface->end_run) interface->end_run(handle);
}

} // namespace zu::validate
