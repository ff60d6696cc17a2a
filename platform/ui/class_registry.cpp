/*
 * Keeps every view class registration in one process-wide list in the order made, each with its
 * own token and scope id. Lookups scan from the newest, so a later registration of an id shadows
 * earlier ones until reset removes it by token. Under an active scope a lookup tries that scope's
 * entries, then the unscoped ones. Creating a view copies the entry, calls its factory, turns
 * exceptions into ERROR traces, then stamps the class id and images on the new view.
 */
#include "platform/ui/class_registry.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/trace/trace.h"

namespace platform::ui {

namespace {

struct Entry {
    // Unique per registration; reset finds its entry by this value.
    std::uint64_t token;
    std::uint64_t scope;       // 0: outside any scope
    ViewClassContext context;  // holds the class id
    ViewFactory factory;
};

// Latest registration last. Never destroyed: a plug-in's loop thread may still look a class up
// while the process's static objects go.
std::vector<Entry>& registry() {
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

// Both counters start at 1 so that 0 can mean an unregistered handle and a registration outside
// any scope.
std::uint64_t gNextToken = 1;
std::uint64_t gNextScope = 1;
std::uint64_t gActiveScope = 0;

// Only an exact scope match counts, with 0 meaning the unscoped entries.
const Entry* latestIn(std::string_view classID, std::uint64_t scope) {
    const auto& r = registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->scope == scope && it->context.classID == classID) return &*it;
    return nullptr;
}

// Without an active scope the latest registration answers, wherever it was made.
const Entry* latest(std::string_view classID) {
    if (gActiveScope != 0) {
        if (const Entry* own = latestIn(classID, gActiveScope)) return own;
        // Falls back only to unscoped entries; another scope's entries are never returned.
        return latestIn(classID, 0);
    }
    const auto& r = registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->context.classID == classID) return &*it;
    return nullptr;
}

}  // namespace

ViewClassScope::ViewClassScope() : mId(gNextScope++) {}

// The previous id is saved so that nested activations unwind in order.
ViewClassScope::Active::Active(const ViewClassScope& scope)
    : mPrevious(std::exchange(gActiveScope, scope.id())) {}

ViewClassScope::Active::~Active() {
    gActiveScope = mPrevious;
}

std::uint64_t ViewClassScope::activeID() {
    return gActiveScope;
}

ViewClassRegistration& ViewClassRegistration::operator=(ViewClassRegistration&& other) noexcept {
    if (this != &other) {
        reset();
        // The other handle's token is zeroed so only one handle removes the entry.
        mToken = std::exchange(other.mToken, 0);
    }
    return *this;
}

void ViewClassRegistration::reset() {
    if (!mToken) return;
    auto& r = registry();
    // Only this token's entry goes; other registrations of the same id stay and the next newest
    // one answers again.
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Entry& e) { return e.token == mToken; }),
            r.end());
    mToken = 0;
}

std::string makeClassID(std::string_view bundleID, std::string_view name) {
    std::string id(bundleID);
    id += '.';
    id += name;
    return id;
}

ViewClassRegistration registerViewClass(std::string classID, std::string bundleID,
                                        ViewFactory factory, ImageCacheRef images,
                                        const ViewClassScope* scope) {
    ViewClassRegistration reg;
    // An empty id or an empty factory gives a handle with token 0 and adds nothing.
    if (classID.empty() || !factory) return reg;
    reg.mToken = gNextToken++;
    registry().push_back(
        Entry{reg.mToken, scope ? scope->id() : 0,
              ViewClassContext{std::move(classID), std::move(bundleID), std::move(images)},
              std::move(factory)});
    return reg;
}

bool isViewClassRegistered(std::string_view classID) {
    return latest(classID) != nullptr;
}

std::unique_ptr<View> createViewOfClass(std::string_view classID) {
    const Entry* e = latest(classID);
    if (!e) return nullptr;
    // Copies: the factory may register or unregister classes.
    const ViewClassContext ctx = e->context;
    const ViewFactory factory = e->factory;
    std::unique_ptr<View> view;
    try {
        view = factory(ctx);
    } catch (const std::exception& ex) {
        platform::trace("ERROR ui class \"%s\" failed to make a view: %s\n", ctx.classID.c_str(),
                        ex.what());
        return nullptr;
    } catch (...) {
        platform::trace("ERROR ui class \"%s\" failed to make a view\n", ctx.classID.c_str());
        return nullptr;
    }
    // A factory that returns null gives null without a trace line.
    if (!view) return nullptr;
    view->setClassID(ctx.classID);
    // The bundle's images are attached only when the class has some.
    if (ctx.images) view->setImageCache(ctx.images);
    return view;
}

}  // namespace platform::ui
