// What the VST editors share: the bitmaps, the preset menu (names, number, busy state), the two
// tempo lights and their blink timers, and the factories of their controls. APelkoEditor (and
// ATarno's editor) add their layout and the way each parameter moves its controls.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>

#include "platform/runloop/runloop.h"
#include "platform/vst/gui/bitmap.h"
#include "platform/vst/gui/controls.h"
#include "platform/vst/gui/gui_editor.h"
#include "platform/vst/gui/option_menu.h"
#include "platform/vst/gui/param_display.h"
#include "vst/CLEDWnd.h"

class WrapperEffect;

class WrapperEditor : public platform::vst::AEffGUIEditor, public platform::vst::CControlListener {
public:
    using CRect = platform::vst::CRect;
    using CColor = platform::vst::CColor;
    using CBitmap = platform::vst::CBitmap;
    using CKnob = platform::vst::CKnob;
    using COptionMenu = platform::vst::COptionMenu;
    using CParamDisplay = platform::vst::CParamDisplay;
    using VstInt32 = platform::vst::VstInt32;

    // The colours of the tempo lights and displays.
    static constexpr CColor kLightOffColor{30, 30, 30, 255};
    static constexpr CColor kLightLitColor{191, 191, 0, 255};
    static constexpr CColor kDisplayColor_Green{20, 255, 20, 255};
    static constexpr CColor kDisplayColor{78, 255, 255, 255};
    static constexpr CColor kBusyColor{255, 0, 0, 255};
    static constexpr int kMaxPresetIndex = 200;  // presets the menu can show: 0..199

    WrapperEditor(WrapperEffect* effect, int backgroundID);
    ~WrapperEditor() override;

    void close() override;
    bool isOpenFlag() const { return mOpen; }

    // --- the preset menu ---
    // The unit is busy with another editor: the menu turns red and shows the busy entry.
    void setDeviceBusy();
    // The unit is free again: the menu shows the names again.
    void clearDeviceBusy();
    bool isDeviceBusy() const { return mBusy; }
    void updatePresetMenuFromDevLib();
    void updatePresetNumFromdevLib(int preset);
    COptionMenu* presetMenu() const { return mPresetMenu; }

    // --- the tempo lights ---
    void UpdateTempo();
    // Whether the engine's effect type takes a tempo (a delay).
    virtual bool IsTempoEnabled(int engine) = 0;
    void DoTemp0() { blinkStep(0); }
    void DoTemp1() { blinkStep(1); }
    CLEDWnd* light(int engine) const { return mLights[std::size_t(engine & 1)]; }
    bool blinkTimerRunning(int engine) const { return mBlink[std::size_t(engine & 1)].active(); }
    int lastTempo(int engine) const { return mLastTempo[std::size_t(engine & 1)]; }

    // The bitmap of a resource number the editor loaded (tests, screenshots).
    CBitmap* bitmap(int resourceID) const;

protected:
    WrapperEffect* wrapper() const;
    // Loads a bitmap once; kept until the editor goes.
    CBitmap* loadBitmap(int resourceID);
    // Builds the frame (the background's size) in the host's window: the start of every open.
    void openFrame(void* ptr);
    // Ends every open: the flag, then a full update from the unit 20 ticks later.
    void finishOpen();
    // A menu shows a value: the value (refused outside the entries) and the check mark on it.
    static void showMenuValue(COptionMenu* menu, int index);
    void redraw(platform::vst::CView* view);

    CKnob* createKnob(const CRect& r, VstInt32 tag, CBitmap* face, int inset,
                      platform::vst::CPoint offset = {});
    COptionMenu* createMenu(const CRect& r, VstInt32 tag, CBitmap* face, int font,
                            platform::vst::CHoriTxtAlign align,
                            const std::initializer_list<const char*>& entries) {
        return createMenu(r, tag, face, font, align,
                          std::span<const char* const>(entries.begin(), entries.size()));
    }
    COptionMenu* createMenu(const CRect& r, VstInt32 tag, CBitmap* face, int font,
                            platform::vst::CHoriTxtAlign align,
                            std::span<const char* const> entries);
    COptionMenu* createPresetMenu(const CRect& r, CBitmap* face);
    CParamDisplay* createDisplay(const CRect& r, VstInt32 tag, platform::vst::StringConvertProc p);
    // A value and a label display of a parameter: green, centred, transparent, showing what the
    // callback fetches from the Audio Unit.
    CParamDisplay* createTarnoValDisplay(const CRect& r, VstInt32 tag,
                                         platform::vst::StringConvertProc p) {
        return createDisplay(r, tag, p);
    }
    CParamDisplay* createTarnoLabDisplay(const CRect& r, VstInt32 tag,
                                         platform::vst::StringConvertProc p) {
        return createDisplay(r, tag, p);
    }
    CLEDWnd* createLight(const CRect& r, VstInt32 tag, int engine);

    bool mOpen = false;
    bool mBusy = false;
    COptionMenu* mPresetMenu = nullptr;
    std::array<CLEDWnd*, 2> mLights{};

private:
    void blinkStep(int engine);
    void updateBlinkTimer(int engine, int tempo);

    std::map<int, std::unique_ptr<CBitmap>> mBitmaps;
    std::array<platform::runloop::Timer, 2> mBlink;
    std::array<int, 2> mLastTempo{};
};
