// QV-Edit's small framework of application objects (controllers that pass commands up a chain,
// event handlers, an application, a window and a control wrapper), a MIDI client, preferences and
// two file utilities.
//
// Convention: a platform call that fails makes the operation throw its status, as a long, by
// value.
//
// Nothing in QV-Edit or the plug-ins calls these; they are kept as declared, and tested.
#pragma once

// Throws `status` (as a long) when it is not 0.
void ThrowIfError(long status);

// A controller: commands it does not take go to its parent.
class XController {
public:
    explicit XController(XController* parent) : mParent(parent) {}
    virtual ~XController();
    XController(const XController&) = delete;
    XController& operator=(const XController&) = delete;

    // The parent's answer; false without a parent.
    virtual bool DoCommand(unsigned long command);
    // Closes at once.
    virtual void TryToClose();
    // Deletes the object: controllers live on the heap.
    virtual void Close();

    XController* GetParent() const { return mParent; }

protected:
    XController* mParent;
};
