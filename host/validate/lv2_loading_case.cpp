// LV2 loading: the bundles' data parses and holds the plug-in, its data verifies, its binary is
// there, every feature it requires is one the validator offers (the required and the optional
// ones it asks for are named), and many instances are created, activated, deactivated and freed.
#include <filesystem>
#include <memory>
#include <vector>

#include "cases.h"
#include "lv2_plugin.h"

namespace zu::validate {

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

} // namespace

void lv2LoadingCase(CaseContext& context) {
    Lv2Plugin plugin(context);
    context.step("verifying the plug-in's data");
    if (!lilv_plugin_verify(plugin.plugin))
        context.fail("the plug-in's data does not verify (a port or the name is missing)");

    context.step("the binary");
    const LilvNode* library = lilv_plugin_get_library_uri(plugin.plugin);
    char* path = library ? lilv_file_uri_parse(lilv_node_as_uri(library), nullptr) : nullptr;
    if (path == nullptr || !std::filesystem::is_regular_file(path)) {
        context.fail("the plug-in's binary is missing");
        lilv_free(path);
        return;
    }
    lilv_free(path);

    context.step("the features");
    const std::vector<std::string> required = plugin.features(true);
    std::vector<std::string> refused;
    for (const std::string& feature : required)
        if (!offersFeature(feature)) refused.push_back(feature);
    if (!required.empty()) context.note("requires " + joined(required));
    if (const std::vector<std::string> optional = plugin.features(false); !optional.empty())
        context.note("asks for " + joined(optional));
    if (!refused.empty()) {
        context.fail("requires " + joined(refused) + ", which the validator does not offer (it " +
                     "offers " + offeredFeatures() + ")");
        return;
    }

    const int count = context.scaled(20);
    context.step(std::to_string(count) + " instances created, activated, deactivated and freed");
    std::vector<std::unique_ptr<Lv2Instance>> instances;
    for (int i = 0; i < count; ++i)
        instances.push_back(std::make_unique<Lv2Instance>(plugin, 44100.0, 512));
    for (auto& instance : instances) {
        instance->activate();
        instance->deactivate();
    }
}

} // namespace zu::validate
