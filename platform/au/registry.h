// The component registry: finds plug-in bundles on the search path, lists their components and
// opens and closes instances, loading a bundle's shared library with dlopen on first use.
//
// Search path: the folders in QV_PLUGIN_PATH (colon separated) first, then the folders plug-ins
// added for themselves (a VST bundle's own "plugins"), then the built-in places: for the build's
// platform library the build's plug-in folder; for an installed one the "plugins" folder beside
// the library, then the installed plug-in folder of the configured prefix. Each folder is either a
// bundle itself or holds bundles as subfolders. A bundle's manifest ("manifest.plist", a
// dictionary):
//
//     identifier  string   e.g. "com.norvane.PelkoEditor"
//     library     string   the shared library's file name inside the bundle folder
//     components  array of dictionaries:
//         type, subtype, manufacturer   four-character strings ("aufx", "PkoD", "Nrvn")
//         name                          e.g. "NORVANE: Pelko"
//         info                          optional text
//         entry                         the exported entry symbol ("EditorAUVantaEntry")
//         flags                         optional integer
//
// A loaded library stays loaded for the life of the process (timers or callbacks of its code may
// still be queued on the main loop when its last instance closes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/au/component.h"
#include "platform/au/types.h"

namespace platform::au {

// A registered component; 0 is none.
struct Component {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const Component&, const Component&) = default;
};

struct ComponentRecord {
    ComponentDescription description;
    std::string name;
    std::string info;
    std::filesystem::path bundleFolder;  // empty for components registered in the process
    std::string bundleIdentifier;
    std::string entrySymbol;
};

// The environment variable that names plug-in folders before the built-in one.
inline constexpr const char* kPluginPathVariable = "QV_PLUGIN_PATH";
// Set (not empty): only the folders of QV_PLUGIN_PATH are searched, the built-in one is left out
// (tests whose stand-ins play the editors keep the build's own bundles away).
inline constexpr const char* kPluginPathOnlyVariable = "QV_PLUGIN_PATH_ONLY";

std::vector<std::filesystem::path> pluginSearchPath();
// The built-in places for a platform library in `libraryFolder`: the build's plug-in folder when
// it is the build's library folder, else `libraryFolder`/plugins and the configured installed
// plug-in folder (once when they are the same).
std::vector<std::filesystem::path> builtInPluginFolders(const std::filesystem::path& libraryFolder);
// Adds a folder searched after QV_PLUGIN_PATH and before the built-in places (a plug-in's own
// folder of bundles it carries); a folder already added is not added again. Scans again at the
// next look-up when the folder is new.
void addPluginFolder(const std::filesystem::path& folder);
// Forgets the bundles found so far (not the loaded libraries or open instances) and scans again
// at the next look-up.
void rescanComponents();

// The next component after `after` (a zero Component starts from the beginning) matching
// `pattern`, in registration order: bundles in search-path order, components in manifest order.
Component findNextComponent(Component after, const ComponentDescription& pattern);
std::size_t countComponents(const ComponentDescription& pattern);
std::vector<Component> findComponents(const ComponentDescription& pattern);
// The first component whose name is exactly `name`, among those matching `pattern`.
Component findComponentByName(const std::string& name, const ComponentDescription& pattern = {});
std::optional<ComponentRecord> componentRecord(Component component);
OSStatus getComponentInfo(Component component, ComponentDescription* description, std::string* name,
                          std::string* info);

// Registers a component whose entry lives in the calling program (tests and programs that link
// a component statically). Found after the bundles, in registration order.
Component registerComponent(const ComponentDescription& description, const std::string& name,
                            const std::string& info, EntryProc entry);

// Opens an instance; the instance is valid until closeComponent.
OSStatus openComponent(Component component, ComponentInstance* instance);
OSStatus closeComponent(ComponentInstance instance);
// Opens the first component matching `pattern`.
OSStatus openComponent(const ComponentDescription& pattern, ComponentInstance* instance);

// What the registry knows of an open instance; null / empty for a handle that is not open.
ComponentBase* componentObject(ComponentInstance instance);
std::optional<ComponentRecord> instanceRecord(ComponentInstance instance);
std::size_t openInstanceCount();

// An open instance closed when the object goes.
class ScopedInstance {
public:
    ScopedInstance() = default;
    explicit ScopedInstance(ComponentInstance instance) : mInstance(instance) {}
    ~ScopedInstance() { reset(); }
    ScopedInstance(ScopedInstance&& other) noexcept : mInstance(other.release()) {}
    ScopedInstance& operator=(ScopedInstance&& other) noexcept;
    ScopedInstance(const ScopedInstance&) = delete;
    ScopedInstance& operator=(const ScopedInstance&) = delete;

    ComponentInstance get() const { return mInstance; }
    explicit operator bool() const { return mInstance != nullptr; }
    ComponentInstance release();
    void reset(ComponentInstance instance = nullptr);

private:
    ComponentInstance mInstance = nullptr;
};

}  // namespace platform::au
