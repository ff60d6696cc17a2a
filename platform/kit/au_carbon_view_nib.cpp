/*
 * Implements the nib-built Audio Unit view: finding the component's bundle, registering control
 * classes in the view's own scope, building the nib window into a root pane, binding 'AUid'
 * controls to parameters, and wiring the command handler and idle timer. CreateUI drives the whole
 * sequence. The host pane owns the root pane, so the view keeps only a raw pointer and a weak
 * lifetime token, and GetRootPane checks the token before the pointer is used. The destructor
 * releases the timer and command handler in its body, before any other member is destroyed.
 */
#include "platform/kit/au_carbon_view_nib.h"

#include <algorithm>

#include "platform/au/audio_unit.h"
#include "platform/au/registry.h"
#include "platform/kit/bundle_fonts.h"
#include "platform/kit/image_cache.h"
#include "platform/trace/trace.h"
#include "platform/ui/window.h"

namespace platform::ui {

std::optional<au::ParameterId> auidParameter(std::int32_t number,
                                             std::span<const au::ParameterId> parameters) {
    // 9999 is the root pane's number and is refused even when the unit has a parameter 9999.
    if (number == kRootPaneID) return std::nullopt;
    for (std::int32_t k = 0; k < kAUidCopies; ++k) {
        // The arithmetic is done in int64 so subtracting up to 19000 cannot overflow. Number 2005
        // with parameters {5, 1005} tries 2005, then 1005, and returns 1005, the smallest matching
        // k.
        const std::int64_t id = std::int64_t{number} - std::int64_t{k} * kAUidStride;
        // Candidates only shrink as k grows, so once negative no later k can match, and a negative
        // control number returns nothing at once.
        if (id < 0) break;
        if (std::find(parameters.begin(), parameters.end(), static_cast<au::ParameterId>(id)) !=
            parameters.end())
            return static_cast<au::ParameterId>(id);
    }
    return std::nullopt;
}

CAUCarbonViewNib::CAUCarbonViewNib(au::ComponentInstance instance) : AUCarbonViewBase(instance) {}

CAUCarbonViewNib::~CAUCarbonViewNib() {
    mTimer.reset();
    mCommandHandler.reset();
}

std::optional<cf::Bundle> CAUCarbonViewNib::FindBundle() const {
    // The bundle this very component came from: two bundles may share one identifier.
    if (const auto record = au::instanceRecord(GetComponentInstance());
        record && !record->bundleFolder.empty())
        return cf::Bundle::open(record->bundleFolder);
    const std::string id = GetBundleID();
    if (id.empty()) return std::nullopt;
    // The first component, in findComponents' order, whose bundle identifier matches wins.
    for (const au::Component c : au::findComponents({}))
        if (const auto r = au::componentRecord(c); r && r->bundleIdentifier == id)
            return cf::Bundle::open(r->bundleFolder);
    return std::nullopt;
}

TBackgroundPane* CAUCarbonViewNib::GetRootPane() const {
    // Once the host destroys the pane the token expires, and this answers null instead of the
    // stale pointer.
    return mRootAlive.expired() ? nullptr : mRootPane;
}

Rect CAUCarbonViewNib::GetPaneBounds() const {
    const View* pane = GetCarbonPane();
    return pane ? pane->frame() : Rect{};
}

bool CAUCarbonViewNib::IsCompositingHost() const {
    const Window* w = GetCarbonWindow();
    return w && w->isCompositing();
}

void CAUCarbonViewNib::SetBackgroundImage(std::shared_ptr<const Image> image) {
    mBackground = std::move(image);
    // Without a live root pane the image is only kept, and GetBackgroundImage still returns it.
    if (TBackgroundPane* root = GetRootPane()) root->SetImage(mBackground);
}

void CAUCarbonViewNib::RegisterFactory(std::string name,
                                       std::function<std::unique_ptr<View>()> make) {
    std::string classID = makeClassID(mBundleIdentifier, name);
    // The factory ignores its context and initializes each new view before returning it. The cast
    // relies on make returning a TViewNoCompositingCompatible, which RegisterControlClass's
    // static_assert enforces.
    ViewFactory factory = [make = std::move(make)](const ViewClassContext&) {
        std::unique_ptr<View> view = make();
        static_cast<TViewNoCompositingCompatible&>(*view).Initialize();
        return view;
    };
    // Registration handles are kept in mRegistrations for the view's lifetime, alongside the class
    // ids in the same order.
    mRegistrations.push_back(
        registerViewClass(classID, mBundleIdentifier, std::move(factory), mImages, &mClassScope));
    mRegisteredClassIDs.push_back(std::move(classID));
}

void CAUCarbonViewNib::RegisterControlClasses() {
    RegisterControlClass<TValuePictControl>();
    RegisterControlClass<TPngPictControl>();
    RegisterControlClass<TValuePictButtonControl>();
    RegisterControlClass<TKnobControl>();
    RegisterControlClass<TKnobArcControl>();
    RegisterControlClass<TSliderControl>();
    RegisterControlClass<TMeterControl>();
    RegisterControlClass<TMeterPartialControl>();
    RegisterControlClass<TValueTextControl>();
    RegisterControlClass<TImageButton>();
    RegisterControlClass<TTransparentEditText>();
    RegisterControlClass<TMultiPane>();
    RegisterControlClass<TPushButton>();
}

Status CAUCarbonViewNib::HandleEvent(Event& event) {
    // Only command-process events whose command HandleCommand accepts are consumed; everything
    // else answers eventNotHandledErr and goes on.
    if (event.eventClass() == kEventClassCommand && event.kind() == kEventCommandProcess)
        if (const auto command = event.command(); command && HandleCommand(event, *command))
            return noErr;
    return eventNotHandledErr;
}

void CAUCarbonViewNib::BindPane(View& pane) {
    const std::vector<au::ParameterId> parameters = au::getParameterList(GetEditAudioUnit());
    std::vector<std::pair<View*, au::ParameterId>> bound;
    // Matches are collected first and bound after the walk, so no view is changed by setProperty
    // or AddControl while forEach is still traversing.
    pane.forEach([&](View& v) {
        const ControlID id = v.controlID();
        // Controls with another signature are skipped, and returning true keeps the walk going.
        if (id.signature != kAUidSignature) return true;
        if (const auto parameter = auidParameter(id.id, parameters))
            bound.emplace_back(&v, *parameter);
        return true;
    });
    for (const auto& [view, parameter] : bound) {
        // The parameter is recorded on the view under the kit's property tag before AddControl
        // connects it.
        view->setProperty(kKitPropertyCreator, kKitBoundParameterTag, parameter);
        AddControl(*view, parameter);
    }
}

au::OSStatus CAUCarbonViewNib::CreateUI(float, float) {
    View* pane = GetCarbonPane();
    if (!pane) return au::errInvalidArgument;
    // The pane stays hidden while it is filled, and every early error return below leaves it
    // hidden.
    pane->hide();
    mBundle = FindBundle();
    if (!mBundle) {
        platform::trace("ERROR CAUCarbonViewNib::CreateUI   no bundle for \"%s\"\n",
                        GetBundleID().c_str());
        return au::errComponentLoad;
    }
    // An empty identifier in the bundle falls back to the subclass's GetBundleID.
    mBundleIdentifier = mBundle->identifier().empty() ? GetBundleID() : mBundle->identifier();
    mImages = std::make_shared<ImageCache>(mBundle->resourcesFolder());

    InitWindow(*mBundle);
    activateBundleFonts(mBundle->resourcesFolder());
    RegisterControlClasses();

    auto nib = Nib::load(ResourceFolder(mBundle->resourcesFolder()), GetWindowNibName(), mImages);
    if (!nib) return au::errComponentLoad;  // the nib said why in its trace line
    mNib = nib.take();
    const std::string windowName =
        IsCompositingHost() ? GetWindowCompositingName() : GetWindowNoCompositingName();
    auto root = std::make_unique<TBackgroundPane>();
    root->setControlID(kRootPaneControlID);
    {
        // The scope is active only while the window is built, so class names in the nib resolve to
        // this view's registrations.
        ViewClassScope::Active scope(mClassScope);
        auto content = mNib->buildInto(windowName, *root);
        if (!content) return au::errComponentLoad;
        // Root and host pane take the nib content's size, while the host pane keeps its own
        // origin.
        root->setFrame({{0, 0}, content.value().size});
        pane->setFrame({pane->frame().origin, content.value().size});
    }
    // Ownership of the root passes to the host pane, and only a raw pointer and its lifetime token
    // stay here.
    mRootPane = &static_cast<TBackgroundPane&>(pane->addSubview(std::move(root)));
    mRootAlive = mRootPane->lifetimeToken();
    if (HasBackgroundPict())
        SetBackgroundImage(TImageCache::GetImage(mImages.get(), GetBackgroundFilename()));

    BindPane(*mRootPane);
    mCommandHandler =
        mRootPane->installEventHandler(EventTypeSpec{kEventClassCommand, kEventCommandProcess},
                                       [this](Event& e) { return HandleEvent(e); });
    FinishWindow(*mBundle);
    if (HasTimer()) {
        // A zero or negative resolution is raised to 1 ms, so TimerResolution() of 0 gives a 1 ms
        // timer.
        const auto interval = std::chrono::milliseconds(std::max(1, TimerResolution()));
        mTimer = installEventLoopTimer(runloop::Duration{0}, interval, [this] {
            // The root pane may be gone while the timer still lives, so Idle runs only while the
            // pane is alive.
            if (GetRootPane()) Idle();
        });
    }
    pane->show();
    return au::noErr;
}

}  // namespace platform::ui
