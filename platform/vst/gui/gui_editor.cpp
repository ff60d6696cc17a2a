#include "platform/vst/gui/gui_editor.h"

#include <memory>

#include "platform/trace/trace.h"
#include "platform/ui/input.h"
#include "platform/ui/x11/display.h"

namespace platform::vst {
namespace {

// The display the plug-ins' editors live on: opened by the first editor shown in a host's
// window, kept for the process (its connection is served by the loop thread).
void ensureDisplay() {
    static ui::x11::Display* display = nullptr;
    static bool tried = false;
    if (display || tried || ui::displayBackend()) return;
    tried = true;
    auto opened = ui::x11::startDisplay();
    if (opened.display)
        display = opened.display.release();
    else if (!opened.error.empty())
        trace("ERROR AEffGUIEditor   %s; the editor is drawn offscreen\n", opened.error.c_str());
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {}

AEffGUIEditor::~AEffGUIEditor() {
    CFrame::release(frame);
}

bool AEffGUIEditor::getRect(ERect** out) {
    *out = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr) {
    systemWindow = ptr;
    if (ptr) ensureDisplay();
    return true;
}

void AEffGUIEditor::close() {
    CFrame::release(frame);
    frame = nullptr;
    systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
    if (frame) frame->idle();
}

bool AEffGUIEditor::onWheel(float distance) {
    return frame && frame->onWheel(distance);
}

void AEffGUIEditor::beginEdit(VstInt32 index) {
    if (effect) effect->callHost(audioMasterBeginEdit, index);
}

void AEffGUIEditor::endEdit(VstInt32 index) {
    if (effect) effect->callHost(audioMasterEndEdit, index);
}

}  // namespace platform::vst
