// Registered view classes: a program's or plug-in's own controls, created by class id.
//
// A class registers under "<bundle id>.<control name>" with a factory and the images of its bundle;
// a nib names it by that class id, and every view made from it draws from its own bundle. The
// registration is RAII: a plug-in that goes away takes its classes with it. Registering an id that
// is already registered stacks: the latest registration answers until it is removed.
//
// A component registers in a scope of its own (ViewClassScope) and builds its windows while that
// scope is active: two components whose class ids are equal (two bundles sharing one bundle
// identifier) then each make views of their own classes, from their own images. Inside an active
// scope, its own registrations answer first, then the ones made outside any scope; another
// scope's registrations never answer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/ui/resources.h"
#include "platform/ui/view.h"

namespace platform::ui {

// What a registered class is given when one of its views is made.
struct ViewClassContext {
    std::string classID;
    std::string bundleID;
    ImageCacheRef images;  // the bundle's images (may be null)
};

using ViewFactory = std::function<std::unique_ptr<View>(const ViewClassContext&)>;

class ViewClassScope {
public:
    ViewClassScope();  // a new scope, unlike every other
    ViewClassScope(const ViewClassScope&) = delete;
    ViewClassScope& operator=(const ViewClassScope&) = delete;
    std::uint64_t id() const { return mId; }

    // Makes `scope` the active one for its lifetime; the previous one comes back after it.
    class Active {
    public:
        explicit Active(const ViewClassScope& scope);
        ~Active();
        Active(const Active&) = delete;
        Active& operator=(const Active&) = delete;

    private:
        std::uint64_t mPrevious;
    };

    // The active scope's id, 0 when none is active.
    static std::uint64_t activeID();

private:
    std::uint64_t mId;
};

class ViewClassRegistration {
public:
    ViewClassRegistration() = default;
    ViewClassRegistration(ViewClassRegistration&& other) noexcept
        : mToken(std::exchange(other.mToken, 0)) {}
    ViewClassRegistration& operator=(ViewClassRegistration&& other) noexcept;
    ~ViewClassRegistration() { reset(); }
    ViewClassRegistration(const ViewClassRegistration&) = delete;
    ViewClassRegistration& operator=(const ViewClassRegistration&) = delete;

    void reset();
    bool registered() const { return mToken != 0; }

private:
    friend ViewClassRegistration registerViewClass(std::string, std::string, ViewFactory,
                                                   ImageCacheRef, const ViewClassScope*);
    std::uint64_t mToken = 0;
};

// "<bundle id>.<name>".
std::string makeClassID(std::string_view bundleID, std::string_view name);

// `scope` null registers outside any scope.
[[nodiscard]] ViewClassRegistration registerViewClass(std::string classID, std::string bundleID,
                                                      ViewFactory factory,
                                                      ImageCacheRef images = nullptr,
                                                      const ViewClassScope* scope = nullptr);

// Registers T under "<bundle id>.<T::GetControlName()>". T is constructed from the context when it
// takes one, else by default.
template <class T>
[[nodiscard]] ViewClassRegistration registerViewClassForBundle(
    std::string_view bundleID, ImageCacheRef images = nullptr,
    const ViewClassScope* scope = nullptr) {
    static_assert(std::is_base_of_v<View, T>, "a registered class is a View");
    ViewFactory factory = [](const ViewClassContext& ctx) -> std::unique_ptr<View> {
        if constexpr (std::is_constructible_v<T, const ViewClassContext&>)
            return std::make_unique<T>(ctx);
        else
            return std::make_unique<T>();
    };
    return registerViewClass(makeClassID(bundleID, T::GetControlName()), std::string(bundleID),
                             std::move(factory), std::move(images), scope);
}

// Both look in the active scope (see above).
bool isViewClassRegistered(std::string_view classID);

// A new view of the class (with its class id and bundle images set), or nullptr when the class is
// unknown or its factory failed (reported with a trace line).
std::unique_ptr<View> createViewOfClass(std::string_view classID);

}  // namespace platform::ui
