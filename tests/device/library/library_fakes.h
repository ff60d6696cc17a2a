// What a device library reaches around it, as the tests (and the fuzz targets) give it: the Audio
// Unit side that remembers what it was told, and a popup menu the library fills.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "device/base/DeviceTargets.h"

namespace library_test {

// The Audio Unit side: remembers every index it was told about, and every one whose copy it was
// asked to keep in step without a notice.
struct RecordingOwner : device::LibraryOwner {
    std::vector<int> notified;
    std::vector<int> kept;
    void NotifyParamChangeFromDevice(int index) override { notified.push_back(index); }
    void KeepParamValue(int index) override { kept.push_back(index); }
    bool WasNotified(int index) const {
        return std::find(notified.begin(), notified.end(), index) != notified.end();
    }
    int Count(int index) const {
        return static_cast<int>(std::count(notified.begin(), notified.end(), index));
    }
    int Kept(int index) const {
        return static_cast<int>(std::count(kept.begin(), kept.end(), index));
    }
};

// A popup menu as the library fills it (its device menu, its preset menus).
struct FakeMenu : device::MenuTarget {
    std::vector<std::string> items;
    int maximum = 0;
    bool hasMenu = true;
    bool HasMenu() const override { return hasMenu; }
    int GetMaximum() const override { return maximum; }
    void SetMaximum(int m) override { maximum = m; }
    void DeleteItems(int first, int last) override {
        for (int i = last; i >= first; --i) {
            if (i >= 1 && i <= static_cast<int>(items.size())) items.erase(items.begin() + i - 1);
        }
    }
    void InsertItem(const std::string& text, int after) override {
        after = std::clamp(after, 0, static_cast<int>(items.size()));
        items.insert(items.begin() + after, text);
    }
};

}  // namespace library_test
