// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#include "host/framework/XFileUtilities.h"

#include <cstring>

#include "platform/ui/dialogs.h"

namespace ui = platform::ui;

std::optional<platform::cf::FileRef> ChooseFile() {
    ui::FileDialogOptions options;
    options.kind = ui::FileDialogKind::getFile;
    options.modality = ui::DialogModality::appModal;
    std::optional<platform::cf::FileRef> chosen;
    auto dialog = ui::FileDialog::create(
        options, [&chosen](ui::NavEventCallbackMessage message, ui::FileDialog& d) {
            // `chosen` is set only for a valid open reply with at least one file; a cancel or any
            // other message leaves it empty.
            if (message != ui::NavEventCallbackMessage::userAction) return;
            ui::NavReply reply;
            if (d.getReply(reply) != ui::noErr || !reply.validRecord) return;
            if (reply.action == ui::NavUserAction::open && !reply.selection.empty())
                chosen = platform::cf::FileRef(reply.selection.front());
        });
    dialog->run();
    return chosen;
}

long FSSpecToFullPath(const platform::cf::FileRef& file, char (&path)[kFullPathBufferSize]) {
    // Cleared first, so each failure leaves an empty string.
    path[0] = '\0';
    const std::string full = file.path().string();
    // 255 characters plus the NUL fill the 256-byte buffer, so a 256-character path fails; an
    // embedded NUL would end the C string early and name another path.
    if (full.size() >= kFullPathBufferSize || full.find('\0') != std::string::npos)
        return kPathTooLongErr;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return 0;
}
