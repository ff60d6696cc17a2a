// A popup menu as a device library fills it (its device menu, its preset menus), for the tests
// and the fuzz targets.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "device/base/DeviceTargets.h"

namespace library_test {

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
