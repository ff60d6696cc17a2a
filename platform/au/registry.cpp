/*
 * Keeps the process-wide component registry. Components come from plug-in bundles found on the
 * search path and from in-process registrations, and they all draw their Component ids from one
 * counter. Bundles are scanned lazily on the first lookup after a change, and one mutex guards all
 * of the state. openComponent resolves the entry (dlopen for bundled libraries, with the handles
 * kept for the process), calls it with the open selector outside the lock, and keeps the instance
 * in the open set. closeComponent takes the handle out of that set before calling close, then
 * retires the record. componentObject and instanceRecord answer only for handles in the open set.
 */
#include "platform/au/registry.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include "platform/cf/bundle.h"
#include "platform/trace/trace.h"

#ifndef QV_BUILD_PLUGIN_DIR
// When the build leaves one of these undefined, the path is empty and builtInPluginFolders skips
// it.
#define QV_BUILD_PLUGIN_DIR ""
#endif
#ifndef QV_BUILD_LIBRARY_DIR
#define QV_BUILD_LIBRARY_DIR ""
#endif
#ifndef QV_INSTALLED_PLUGIN_DIR
#define QV_INSTALLED_PLUGIN_DIR ""
#endif

namespace platform::au {

// The record behind a handle holds a copy of the component's record taken at open, the resolved
// entry, and the object the entry created.
class Instance {
public:
    ComponentRecord record;
    EntryProc entry = nullptr;
    ComponentBase* object = nullptr;
};

namespace {

// Bundled components carry a library path and resolve their entry by symbol at open time.
// In-process components carry the entry itself.
struct Registered {
    Component component;
    ComponentRecord record;
    std::filesystem::path libraryPath;  // empty for in-process components
    EntryProc entry = nullptr;          // in-process components only
};

struct State {
    std::mutex mutex;
    bool scanned = false;
    // One counter is shared by bundled and in-process components. A rescan gives bundled
    // components new ids, so a Component obtained before a rescan no longer finds a bundled entry.
    std::uint32_t nextId = 1;
    std::vector<Registered> bundled;
    std::vector<Registered> inProcess;
    std::vector<std::filesystem::path> addedFolders;
    std::map<std::string, void*> libraries;  // path -> dlopen handle, kept for the process
    // Every function that takes a handle checks it against this set before touching it.
    std::set<Instance*> open;
    // Closed instances keep their (emptied) records for the life of the process, so a handle's
    // address never comes back for a new instance: a stale handle stays refused.
    std::vector<std::unique_ptr<Instance>> retired;
};

State& state() {
    static State* s = new State;  // never destroyed: instances may close during static teardown
    return *s;
}

bool isSymbolName(const std::string& name) {
    // Symbol names are limited to 1 to 255 ASCII letters, digits and underscores before they reach
    // dlsym.
    if (name.empty() || name.size() > 255) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool readCode(const cf::Dictionary& dict, const char* key, std::uint32_t* code) {
    const std::string* text = cf::findString(dict, key);
    // A missing key and an unparsable code both answer false and leave *code untouched.
    const auto parsed = text ? parseFourCharCode(*text) : std::nullopt;
    if (parsed) *code = *parsed;
    return parsed.has_value();
}

void scanBundle(State& s, const std::filesystem::path& folder) {
    std::string error;
    const auto bundle = cf::Bundle::open(folder, &error);
    if (!bundle) {
        platform::trace("ERROR plug-in bundle %s: %s\n", folder.c_str(), error.c_str());
        return;
    }
    const cf::Dictionary& manifest = bundle->manifest();
    const std::string* library = cf::findString(manifest, "library");
    // The library must be a plain file name inside the bundle folder, with no path separators.
    if (!library || library->find('/') != std::string::npos ||
        !cf::Bundle::isSafeRelativeName(*library)) {
        platform::trace("ERROR plug-in bundle %s: no valid \"library\" in the manifest\n",
                        folder.c_str());
        return;
    }
    const cf::Array* components = cf::findArray(manifest, "components");
    if (!components) {
        platform::trace("ERROR plug-in bundle %s: no \"components\" in the manifest\n",
                        folder.c_str());
        return;
    }
    // Each component entry is checked on its own: an incomplete entry is traced and skipped, and
    // the rest of the bundle still registers.
    for (const cf::Value& item : *components) {
        const cf::Dictionary* dict = item.dictionary();
        Registered entry;
        ComponentDescription& d = entry.record.description;
        const std::string* name = dict ? cf::findString(*dict, "name") : nullptr;
        const std::string* symbol = dict ? cf::findString(*dict, "entry") : nullptr;
        if (!dict || !readCode(*dict, "type", &d.componentType) ||
            !readCode(*dict, "subtype", &d.componentSubType) ||
            !readCode(*dict, "manufacturer", &d.componentManufacturer) || !name || !symbol ||
            !isSymbolName(*symbol)) {
            platform::trace("ERROR plug-in bundle %s: a component entry is incomplete\n",
                            folder.c_str());
            continue;
        }
        // The flags key is optional; without it, componentFlags keeps its default.
        if (const auto flags = cf::findInt32(*dict, "flags"))
            d.componentFlags = static_cast<std::uint32_t>(*flags);
        entry.record.name = *name;
        if (const std::string* info = cf::findString(*dict, "info")) entry.record.info = *info;
        entry.record.bundleFolder = bundle->folder();
        entry.record.bundleIdentifier = bundle->identifier();
        entry.record.entrySymbol = *symbol;
        entry.libraryPath = bundle->folder() / *library;
        entry.component = Component{s.nextId++};
        s.bundled.push_back(std::move(entry));
    }
}

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // Equal paths match at once. Otherwise filesystem equivalence decides, and an error, such as a
    // folder that does not exist, counts as a different folder.
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// The folder of the platform library this code runs in, wherever the loader found it.
std::filesystem::path platformLibraryFolder() {
    // Computed once per process. dladdr on a function of this library finds the loaded file, and
    // the raw loader name is used when canonicalisation fails.
    static const std::filesystem::path folder = [] {
        Dl_info info{};
        if (!::dladdr(reinterpret_cast<const void*>(&pluginSearchPath), &info) || !info.dli_fname)
            return std::filesystem::path();
        std::error_code ec;
        const auto file = std::filesystem::weakly_canonical(info.dli_fname, ec);
        return (ec ? std::filesystem::path(info.dli_fname) : file).parent_path();
    }();
    return folder;
}

// The search path; the caller holds the lock.
std::vector<std::filesystem::path> searchPathLocked(const State& s) {
    std::vector<std::filesystem::path> folders;
    // A folder named twice (an installed bundle's own plugins/ is also where its platform library
    // lies) is looked into once, at its first place, so no component is listed twice.
    auto add = [&folders](std::filesystem::path folder) {
        const auto seen = std::find_if(folders.begin(), folders.end(),
                                       [&](const auto& f) { return sameFolder(f, folder); });
        if (seen == folders.end()) folders.push_back(std::move(folder));
    };
    if (const char* variable = std::getenv(kPluginPathVariable)) {
        // The variable is a colon-separated list whose empty parts are skipped, so "a::b:" gives a
        // and b.
        std::string_view rest(variable);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            if (!part.empty()) add(std::string(part));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    const char* only = std::getenv(kPluginPathOnlyVariable);
    // When this variable is set and not empty, the environment folders make up the whole path,
    // leaving out the added and built-in folders.
    if (only && *only) return folders;
    for (const auto& folder : s.addedFolders)
        add(folder);
    for (auto& folder : builtInPluginFolders(platformLibraryFolder()))
        add(std::move(folder));
    return folders;
}

void scanLocked(State& s) {
    // A scan runs once, until addPluginFolder or rescanComponents clears the flag. Only bundled
    // components are dropped, and in-process registrations stay.
    if (s.scanned) return;
    s.scanned = true;
    s.bundled.clear();
    for (const auto& folder : searchPathLocked(s)) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        // A folder that is itself a bundle is scanned as one bundle. Otherwise each direct
        // subfolder that holds a manifest is scanned.
        if (std::filesystem::exists(folder / cf::Bundle::kManifestFileName, ec)) {
            scanBundle(s, folder);
            continue;
        }
        // The folder comes from outside (the environment): an unreadable entry ends the listing
        // rather than throwing out of the look-up.
        std::vector<std::filesystem::path> children;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code ec2;
            if (it->is_directory(ec2) &&
                std::filesystem::exists(it->path() / cf::Bundle::kManifestFileName, ec2))
                children.push_back(it->path());
        }
        // Sorting makes the component order, and with it the first match, independent of directory
        // listing order.
        std::sort(children.begin(), children.end());
        for (const auto& child : children)
            scanBundle(s, child);
    }
}

// All components in search order; the caller holds the lock.
template <class F>
void forEachLocked(State& s, F&& f) {
    // Bundled components come before in-process ones, so a pattern that matches both finds the
    // bundled one first.
    scanLocked(s);
    for (const auto& r : s.bundled)
        if (!f(r)) return;
    for (const auto& r : s.inProcess)
        if (!f(r)) return;
}

const Registered* findLocked(State& s, Component c) {
    const Registered* found = nullptr;
    forEachLocked(s, [&](const Registered& r) {
        if (r.component == c) found = &r;
        // Returning false ends the walk at the first component with the id.
        return found == nullptr;
    });
    return found;
}

EntryProc resolveEntryLocked(State& s, const Registered& r) {
    if (r.entry) return r.entry;
    const std::string path = r.libraryPath.string();
    // operator[] inserts a null slot the first time a path is seen. If the load fails, the slot is
    // erased so a later open tries again.
    void*& handle = s.libraries[path];
    if (!handle) {
        handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            platform::trace("ERROR cannot load plug-in library %s: %s\n", path.c_str(),
                            why ? why : "unknown error");
            s.libraries.erase(path);
            return nullptr;
        }
    }
    ::dlerror();
    void* symbol = ::dlsym(handle, r.record.entrySymbol.c_str());
    if (!symbol) {
        platform::trace("ERROR plug-in library %s has no entry %s\n", path.c_str(),
                        r.record.entrySymbol.c_str());
        return nullptr;
    }
    return reinterpret_cast<EntryProc>(symbol);
}

}  // namespace

ComponentBase::~ComponentBase() = default;

ComponentDescription ComponentBase::GetComponentDescription() const {
    // Answers zeros once the instance is closed, because instanceRecord then refuses the handle.
    const auto record = instanceRecord(mComponentInstance);
    return record ? record->description : ComponentDescription{};
}

std::vector<std::filesystem::path> builtInPluginFolders(
    const std::filesystem::path& libraryFolder) {
    // The build's library searches the build's folder only, so a build never mixes in an
    // installed copy; an installed library never reaches back into the build tree.
    const std::filesystem::path buildLibraries = QV_BUILD_LIBRARY_DIR;
    const std::filesystem::path buildPlugins = QV_BUILD_PLUGIN_DIR;
    // When this library lies in the build's library folder, the build plugin folder alone is
    // searched.
    if (!buildPlugins.empty() && !buildLibraries.empty() && !libraryFolder.empty() &&
        sameFolder(libraryFolder, buildLibraries))
        return {buildPlugins};
    std::vector<std::filesystem::path> folders;
    // Otherwise the search covers plugins/ beside the library, then the installed folder unless it
    // is that same folder.
    if (!libraryFolder.empty()) folders.push_back(libraryFolder / "plugins");
    const std::filesystem::path installed = QV_INSTALLED_PLUGIN_DIR;
    if (!installed.empty() && (folders.empty() || !sameFolder(folders.front(), installed)))
        folders.push_back(installed);
    return folders;
}

void addPluginFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A folder added twice is ignored and does not force a rescan.
    if (std::find(s.addedFolders.begin(), s.addedFolders.end(), folder) != s.addedFolders.end())
        return;
    s.addedFolders.push_back(folder);
    s.scanned = false;
}

std::vector<std::filesystem::path> pluginSearchPath() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return searchPathLocked(s);
}

void rescanComponents() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.scanned = false;
}

Component findNextComponent(Component after, const ComponentDescription& pattern) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // With an empty `after` the search matches from the first component. Otherwise every component
    // up to and including `after` is skipped, so an `after` no longer listed finds nothing.
    bool passed = !after;
    Component found;
    forEachLocked(s, [&](const Registered& r) {
        if (!passed) {
            passed = r.component == after;
            return true;
        }
        if (matches(pattern, r.record.description)) found = r.component;
        return !found;
    });
    return found;
}

std::size_t countComponents(const ComponentDescription& pattern) {
    // Goes through findComponents, which takes the lock itself.
    return findComponents(pattern).size();
}

std::vector<Component> findComponents(const ComponentDescription& pattern) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<Component> found;
    forEachLocked(s, [&](const Registered& r) {
        if (matches(pattern, r.record.description)) found.push_back(r.component);
        return true;
    });
    return found;
}

Component findComponentByName(const std::string& name, const ComponentDescription& pattern) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    Component found;
    forEachLocked(s, [&](const Registered& r) {
        if (r.record.name == name && matches(pattern, r.record.description)) found = r.component;
        return !found;
    });
    return found;
}

std::optional<ComponentRecord> componentRecord(Component component) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const Registered* r = findLocked(s, component);
    if (!r) return std::nullopt;
    return r->record;
}

OSStatus getComponentInfo(Component component, ComponentDescription* description, std::string* name,
                          std::string* info) {
    const auto record = componentRecord(component);
    if (!record) return errComponentNotFound;
    if (description) *description = record->description;
    if (name) *name = record->name;
    if (info) *info = record->info;
    return noErr;
}

Component registerComponent(const ComponentDescription& description, const std::string& name,
                            const std::string& info, EntryProc entry) {
    // A null entry is refused before anything is recorded.
    if (!entry) return {};
    State& s = state();
    std::lock_guard lock(s.mutex);
    Registered r;
    r.record.description = description;
    r.record.name = name;
    r.record.info = info;
    r.entry = entry;
    r.component = Component{s.nextId++};
    s.inProcess.push_back(r);
    return r.component;
}

OSStatus openComponent(Component component, ComponentInstance* out) {
    if (!out) return errInvalidArgument;
    *out = nullptr;
    State& s = state();
    // The instance is allocated before the lock is taken and is freed by the unique_ptr on every
    // early return.
    auto instance = std::make_unique<Instance>();
    {
        std::lock_guard lock(s.mutex);
        const Registered* r = findLocked(s, component);
        if (!r) return errComponentNotFound;
        instance->record = r->record;
        instance->entry = resolveEntryLocked(s, *r);
        if (!instance->entry) return errComponentLoad;
        // The handle joins the open set before the entry runs, so calls made with it during
        // construction, such as GetComponentDescription, already succeed.
        s.open.insert(instance.get());
    }
    EntryCall call;
    call.selector = Selector::open;
    call.instance = instance.get();
    OSStatus status = errUnknown;
    // The entry runs without the lock, so plug-in code can call back into the registry without
    // blocking on the non-recursive mutex.
    try {
        status = instance->entry(&call);
    } catch (...) {
        status = errUnknown;  // an entry that lets an exception out is treated as failed
    }
    // An entry that reports success but hands back no object counts as failed.
    if (status == noErr && !call.object) status = errUnknown;
    if (status != noErr) {
        std::lock_guard lock(s.mutex);
        // On failure the handle leaves the open set and the unique_ptr frees it, so the caller
        // never receives it.
        s.open.erase(instance.get());
        return status;
    }
    instance->object = call.object;
    *out = instance.release();
    return noErr;
}

OSStatus openComponent(const ComponentDescription& pattern, ComponentInstance* instance) {
    // Opens the first match in search order.
    const Component c = findNextComponent({}, pattern);
    if (!c) {
        if (instance) *instance = nullptr;
        return errComponentNotFound;
    }
    return openComponent(c, instance);
}

OSStatus closeComponent(ComponentInstance instance) {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (!instance || !s.open.count(instance)) return errBadComponentInstance;
        // Taken out of the open set before the entry runs, so a second close, or any lookup during
        // the close, is refused.
        s.open.erase(instance);
    }
    EntryCall call;
    call.selector = Selector::close;
    call.instance = instance;
    call.object = instance->object;
    OSStatus status = errUnknown;
    try {
        status = instance->entry(&call);
    } catch (...) {
        status = errUnknown;
    }
    // The record is emptied and retired whatever status the entry answered, so the handle is never
    // valid again.
    instance->object = nullptr;
    instance->record = {};
    std::lock_guard lock(s.mutex);
    s.retired.emplace_back(instance);
    return status;
}

ComponentBase* componentObject(ComponentInstance instance) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!instance || !s.open.count(instance)) return nullptr;
    return instance->object;
}

std::optional<ComponentRecord> instanceRecord(ComponentInstance instance) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!instance || !s.open.count(instance)) return std::nullopt;
    return instance->record;
}

std::size_t openInstanceCount() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.open.size();
}

ScopedInstance& ScopedInstance::operator=(ScopedInstance&& other) noexcept {
    // A self-move does nothing; otherwise the instance held before is closed first.
    if (this != &other) reset(other.release());
    return *this;
}

ComponentInstance ScopedInstance::release() {
    ComponentInstance i = mInstance;
    mInstance = nullptr;
    return i;
}

void ScopedInstance::reset(ComponentInstance instance) {
    // The status from closing is dropped.
    if (mInstance) closeComponent(mInstance);
    mInstance = instance;
}

}  // namespace platform::au
