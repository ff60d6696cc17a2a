// The editor base of the kit: an editor whose window is a CFrame inside the host's parent window.
//
// `open(ptr)` connects to the X display the first time an editor opens inside a host's window
// (the display of DISPLAY, kept for the process and served by the loop thread); without a display
// or without a parent window the frame is drawn offscreen. A derived editor builds its frame in
// its own `open` after calling this one, and destroys it in `close` (this `close` destroys a frame
// that is still there).
#pragma once

#include "platform/vst/audio_effect.h"
#include "platform/vst/gui/frame.h"

namespace platform::vst {

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    bool open(void* ptr) override;
    void close() override;
    // Paints the controls marked dirty.
    void idle() override;

    // A parameter changed in the effect; the editor moves its controls.
    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
    // The host's wheel call: notches at the mouse position; true when a control used them.
    virtual bool onWheel(float distance);
    // Brackets a change the user makes with the mouse, for hosts that record automation.
    void beginEdit(VstInt32 index);
    void endEdit(VstInt32 index);

    CFrame* getFrame() const { return frame; }
    bool isOpen() const { return frame != nullptr; }

protected:
    ERect rect{};
    CFrame* frame = nullptr;
};

}  // namespace platform::vst
