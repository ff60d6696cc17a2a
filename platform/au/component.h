// Components: the objects a plug-in's entry point creates, and the entry protocol between the
// registry and a plug-in.
//
// A plug-in exports one C function per component (named in its bundle's manifest):
//
//     extern "C" platform::au::OSStatus EditorAUVantaEntry(platform::au::EntryCall* call);
//
// The registry calls it with the open selector (the entry creates the object and runs its
// PostConstructor) and the close selector (PreDestructor, then delete). Every other call reaches
// the object through its interface (AUBase for Audio Units, ViewComponentBase for views); the
// host functions of audio_unit.h stop exceptions at that boundary with callGuarded.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "platform/au/types.h"
#include "platform/trace/trace.h"

namespace platform::au {

class Instance;                       // the registry's record of one open component
using ComponentInstance = Instance*;  // handed to the component's constructor

enum class ComponentKind { audioUnit, view };

class ComponentBase {
public:
    explicit ComponentBase(ComponentInstance instance) : mComponentInstance(instance) {}
    virtual ~ComponentBase();
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    virtual ComponentKind kind() const = 0;
    // Run by the entry after construction and before deletion.
    virtual void PostConstructor() {}
    virtual void PreDestructor() {}

    ComponentInstance GetComponentInstance() const { return mComponentInstance; }
    // The description this instance was opened under (zeros when it is not known).
    ComponentDescription GetComponentDescription() const;

private:
    ComponentInstance mComponentInstance;
};

enum class Selector : std::int32_t { open = -1, close = -2, version = -4 };

struct EntryCall {
    Selector selector = Selector::open;
    ComponentInstance instance = nullptr;  // open: the new instance
    ComponentBase* object = nullptr;       // open: set by the entry; close: the object to delete
    std::int32_t version = 0;              // version: set by the entry
};

using EntryProc = OSStatus (*)(EntryCall* call);

// Runs a call into a plug-in's code and answers its status; no exception gets out: a failed
// allocation answers errOutOfMemory, a thrown status is returned as it is, anything else is traced
// (naming `what`) and answers errUnknown.
template <class F>
OSStatus callGuarded(const char* what, F&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return errOutOfMemory;
    } catch (const OSStatus& status) {
        return status;
    } catch (const std::exception& e) {
        platform::trace("ERROR %s: %s\n", what, e.what());
        return errUnknown;
    } catch (...) {
        platform::trace("ERROR %s: unknown exception\n", what);
        return errUnknown;
    }
}

// The dispatcher every entry hands its calls to, guarded as above; an object whose construction
// or PostConstructor throws is freed again, and so is one whose PreDestructor throws.
template <class T>
OSStatus dispatchComponentEntry(EntryCall* call, std::int32_t version = 0x00010000) noexcept {
    if (!call) return errInvalidArgument;
    return callGuarded("component entry", [&]() -> OSStatus {
        switch (call->selector) {
            case Selector::open: {
                T* object = new T(call->instance);
                try {
                    object->PostConstructor();
                } catch (...) {
                    delete object;
                    throw;
                }
                call->object = object;
                return noErr;
            }
            case Selector::close: {
                ComponentBase* object = call->object;
                call->object = nullptr;
                if (!object) return errBadComponentInstance;
                try {
                    object->PreDestructor();
                } catch (...) {
                    delete object;
                    throw;
                }
                delete object;
                return noErr;
            }
            case Selector::version:
                call->version = version;
                return noErr;
        }
        return errBadComponentSelector;
    });
}

}  // namespace platform::au
