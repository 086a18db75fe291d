// The host features the validator offers LV2 plug-ins: URID map and unmap, options (sample rate,
// block lengths, sequence size), bounded (and, for a plug-in that needs them, fixed and power-of-2)
// block lengths, a log that prints nothing, and a worker whose requests are answered after each
// run.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zu::validate {

// URIDs for the whole process. Not real-time safe: a plug-in should map in instantiate.
class UridMap {
public:
    UridMap();
    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID urid) const;

    LV2_URID_Map mapFeature;
    LV2_URID_Unmap unmapFeature;

private:
    std::map<std::string, LV2_URID> ids;
    std::vector<const std::string*> uris;
};

// True for a feature the validator offers, or one a plug-in declares of itself that asks nothing
// of the host (lv2:isLive, lv2:inPlaceBroken, lv2:hardRTCapable).
bool offersFeature(const std::string& uri);
// The offered features, short names, for a failure's text.
std::string offeredFeatures();

// The features of one instance; stays where it is while the instance lives.
class InstanceFeatures {
public:
    // `fixedBlocks` offers fixed and power-of-2 block lengths too.
    InstanceFeatures(UridMap& urids, double rate, int maxBlock, bool fixedBlocks);
    InstanceFeatures(const InstanceFeatures&) = delete;
    InstanceFeatures& operator=(const InstanceFeatures&) = delete;

    const LV2_Feature* const* list() const { return pointers.data(); }

    // The worker's requests from the last run, answered through the plug-in's worker interface
    // (outside the audio call). `worker` may be null.
    void answerWork(LV2_Handle handle, const LV2_Worker_Interface* worker);

private:
    static LV2_Worker_Status schedule(LV2_Worker_Schedule_Handle self, std::uint32_t size,
                                      const void* data);
    static LV2_Worker_Status respond(LV2_Worker_Respond_Handle self, std::uint32_t size,
                                     const void* data);

    float sampleRate;
    std::int32_t minBlock = 0;
    std::int32_t maxBlockLength;
    std::int32_t nominalBlock;
    std::int32_t sequenceSize;
    std::array<LV2_Options_Option, 6> options;
    LV2_Log_Log log;
    LV2_Worker_Schedule worker;
    std::vector<LV2_Feature> features;
    std::vector<const LV2_Feature*> pointers;
    // Requests and responses: each a size and its bytes, in fixed room (no allocation in run).
    std::array<std::uint8_t, 16384> requests{};
    std::size_t requestBytes = 0;
    std::array<std::uint8_t, 16384> responses{};
    std::size_t responseBytes = 0;
};

} // namespace zu::validate
