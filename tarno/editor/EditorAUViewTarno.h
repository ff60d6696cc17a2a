// TarnoEditor's view ('auvw' 'TrnV'): the shared editor view (EditorAUViewVanta) reduced to the
// Tarno unit. The nib's layout is fixed (no engine layouts, effect lists or background switch);
// sixteen parameter texts are bound; each processor has one tempo light and one note picture;
// and once, on the 50th tick that has the device library, the view checks for a unit and reports
// a missing, doubled or unreachable one in its error sheet.
//
// Its parts: EditorAUViewTarno.cpp (start-up, Idle, commands, the device check) and
// EditorAUViewTarnoDisplays.cpp (parameter texts, preset popup, tempo lights, note pictures).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/view/EditorAUViewVanta.h"

class XDeviceLibTarno;
class XParamInfoTarno;

class EditorAUViewTarno : public EditorAUViewVanta {
public:
    // The tempo lights blink once a second until a tempo is known.
    static constexpr platform::runloop::Duration kInitialTempoInterval = std::chrono::seconds(1);
    // The texts of the device check (it runs kDeviceCheckTicks idle ticks after the library came;
    // no unit found: kNoUnitText).
    static constexpr const char* kMultipleUnitsText =
        " Muliple QV devices found. Please use menu 'Select Device' to choose one.";
    static constexpr const char* kUnreachableUnitText =
        " MIDI Error. Please close the editor and check connections before relaunch.";

    explicit EditorAUViewTarno(platform::au::ComponentInstance instance);
    ~EditorAUViewTarno() override;

    // --- the kit's hooks ---
    bool PatchEraseRect() const override { return false; }
    void RegisterControlClasses() override;
    void FinishWindow(const platform::cf::Bundle& bundle) override;
    void Idle() override;
    // The words of the shared view; an unknown one is reported.
    bool DoCommand(platform::ui::Event* event, std::uint32_t word) override;

    // --- parameter texts ---
    void InitLabels() override;

    // --- preset popup, tempo lights, note pictures ---
    void UpdatePresetControl();
    void UpdateTempo();
    void DoTemp0() override;
    void DoTemp1() override;
    // Shows picture `note` of the note table in control `id`, or hides it (`show` false, or a
    // note the table has no picture for).
    void UpdateNoteDisplay(ControlID id, int note, bool show);
    // The picture index of a note value (0..72); none for a value without a picture.
    static std::optional<int> NotePicture(int note);
    // Step 11 of Idle; false when the first processor's parameter could not be read.
    bool UpdateNoteDisplays();

    // --- the error sheet ---
    // Shows the error sheet with `text` (the view's device check).
    void DoErrorSheet(XDeviceLibVanta* library, const std::string& text) override;

    // --- state, for whoever drives or checks the view ---
    XDeviceLibTarno* GetTarnoDevLib() const;
    const std::vector<std::string>& ErrorTexts() const { return mErrorTexts; }
    std::int32_t LastNoteOf(int processor) const {
        return processor == 0 ? mLastNote0 : mLastNote1;
    }

protected:
    int TempoSlot(int engine) const override;
    std::unique_ptr<editor_sheets::XSetupDrawer> MakeSetupDrawer(
        const editor_sheets::NibSource& source) override;

private:
    // One blink step of a processor's light.
    void BlinkTempoLight(int processor);
    // The tick of the device check.
    void CheckForUnit();

    std::vector<std::string> mErrorTexts;
};
