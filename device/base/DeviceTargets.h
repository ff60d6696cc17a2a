// What the device library needs of its surroundings, as small interfaces: the Audio Unit that owns
// it (told about values that changed on the unit's side) and the popup and text controls it fills.
// The editor Audio Unit and the view's controls implement them; tests use fakes.
#pragma once

#include <string>

namespace device {

// The owner of a device library (the editor Audio Unit).
class LibraryOwner {
public:
    virtual ~LibraryOwner() = default;
    // Audio Unit parameter `index` changed from the unit's side (or through a mirror).
    virtual void NotifyParamChangeFromDevice(int index) = 0;
    // Audio Unit parameter `index` was moved along with another one the host or the view set:
    // the owner keeps its copy in step (a document saved now holds it) and tells nobody.
    virtual void KeepParamValue(int /*index*/) {}
};

// A popup control whose menu the library fills. Items are numbered from 1.
class MenuTarget {
public:
    virtual ~MenuTarget() = default;
    virtual bool HasMenu() const = 0;
    virtual int GetMaximum() const = 0;
    virtual void SetMaximum(int maximum) = 0;
    // Deletes items first..last (inclusive); missing items are skipped.
    virtual void DeleteItems(int first, int last) = 0;
    // Inserts an item after item `afterItem` (0 inserts at the top).
    virtual void InsertItem(const std::string& text, int afterItem) = 0;
};

// A text control the library shows a message in.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace device
