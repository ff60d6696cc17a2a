// The parameter text: a display-only text that shows the label (selector 0) or the value text
// (selector 1) of the Audio Unit parameter it is bound to, as the Audio Unit words them
// (properties 90000 + p and 80000 + p). The view hands it the Audio Unit ('EDAU') and the selector
// ('QELT'); the kit's binding tells it the parameter (property 'AGUI'/'auid' = 65000 + p).
//
// RefreshText (run on the view's idle tick) fetches the text and redraws the control only when it
// changed; a drawing shows the text the last refresh fetched (the first one, before any refresh,
// fetches it), so a drawing clipped to another control never takes a change the screen has not
// shown.
//
// Besides its own tags it keeps the data of the kit's text control ('cfst', 'font', 'ATSU',
// 'BKIM', 'FRAM', 'Fimg', 'Furl', 'sele', 'lock', 'fltr', 'NFCR', 'NFID', 'NFPC'), each checked
// for its type; the focus, selection, lock and filter data are kept without being used.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/controls/ParameterTextControl.h"
#include "editor/controls/ParameterTextSource.h"
#include "platform/au/component.h"
#include "platform/kit/kit_view.h"

inline constexpr platform::ui::ControlKind kTransparentEditText_Vanta{
    platform::ui::kKitControlSignature, platform::fourCharCode("qvet")};

class TTransparentEditText_Vanta : public platform::ui::TViewNoCompositingCompatible,
                                   public ParameterTextControl {
public:
    static constexpr platform::ui::ControlDataTag kAudioUnitTag =
        ParameterTextSource::kAudioUnitTag;
    static constexpr platform::ui::ControlDataTag kSelectorTag = ParameterTextSource::kSelectorTag;
    enum Selector : std::uint32_t {
        kShowLabel = ParameterTextSource::kShowLabel,
        kShowValue = ParameterTextSource::kShowValue,
    };
    // Room reserved for the text, as the kit's text storage does.
    static constexpr std::size_t kReservedCharacters = 100;
    static constexpr double kInset = 4.0;

    using KeyFilterProc = bool (*)(const platform::ui::KeyInput&);

    static const char* GetControlName() { return "qvet"; }
    TTransparentEditText_Vanta();

    std::string GetType() const override { return GetControlName(); }
    platform::ui::ControlKind GetKind() const override { return kTransparentEditText_Vanta; }
    std::uint32_t GetBehaviors() const override;
    bool UseNonblockingTracking() const override { return true; }
    platform::ui::Status Initialize() override;
    void TitleChanged() override;
    void BoundsChanged(const platform::ui::Rect&, const platform::ui::Rect&) override {
        Invalidate();
    }
    void SetDrawFrame(bool on) { mDrawFrame = on; }
    platform::ui::Status SetData(platform::ui::ControlDataTag tag,
                                 const platform::ui::ControlData& data) override;
    platform::ui::Status GetData(platform::ui::ControlDataTag tag,
                                 platform::ui::ControlData& out) const override;
    void DrawStaticBackground(platform::ui::GraphicsContext& g) override;
    void CompatibleDraw(platform::ui::GraphicsContext& g) override;

    // Fetches the text again; redraws and answers true only when it changed.
    bool RefreshText() override;

    int ParameterIndex() const { return mSource.ParameterIndex(); }
    std::uint32_t TextSelector() const { return mSource.TextSelector(); }
    const std::string& Text() const { return mText; }
    platform::au::ComponentInstance AudioUnit() const { return mSource.AudioUnit(); }

private:
    // The kit text control's data.
    std::string mText;
    platform::ui::Font mStyle;
    bool mDrawFrame = false;
    bool mLocked = false;
    std::uint16_t mSelectionStart = 0;
    std::uint16_t mSelectionEnd = 0;
    std::shared_ptr<const platform::ui::Image> mFocusImage;
    std::shared_ptr<const platform::ui::Image> mBackgroundImage;
    KeyFilterProc mKeyFilter = nullptr;
    platform::ui::View* mNextFocus = nullptr;
    platform::ui::ControlID mNextFocusID;
    platform::ui::ControlPartCode mNextFocusPart = platform::ui::kControlEditTextPart;
    // Its own.
    ParameterTextSource mSource;
    platform::ui::Color mFillColor{0, 0, 0, 1};
};
