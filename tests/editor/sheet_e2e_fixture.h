// What the sheet tests through a real bundle share: a scratch folder per test, the editor's view in
// a window as a host makes it, QV-Edit's command words through property 70001, and a person
// answering the sheet shown (a popup item, a typed name, a button).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/au/carbon_view_base.h"
#include "platform/ui/ui.h"
#include "tests/editor/dialog_answers.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {

namespace ui = platform::ui;

class SheetFixture : public EditorFixture {
protected:
    static constexpr ui::CommandID kOK = platform::fourCharCode("ok  ");
    static constexpr ui::ControlID kPopup{platform::fourCharCode("POPB"), 1};
    static constexpr ui::ControlID kName{platform::fourCharCode("edtx"), 1};
    static constexpr ui::ControlID kBulkDumpText{platform::fourCharCode("Bdtx"), 0};

    void SetUp() override {
        EditorFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("qv-e2e-sheets-") + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        mFolder =
            std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override {
        mViewInstance.reset();
        mWindow.reset();
        EditorFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(mFolder, ec);
    }

    // The unit's view in a window of `width` as a host makes it; the view's creation status.
    au::OSStatus OpenViewOfWidth(au::ComponentInstance unit, double width) {
        const auto views = au::getViewList(unit);
        if (views.empty()) return au::errUnknown;
        au::ComponentInstance raw = nullptr;
        EXPECT_EQ(au::openComponent(views[0], &raw), au::noErr);
        mViewInstance.reset(raw);
        mWindow = std::make_unique<ui::Window>(ui::WindowClass::document, 0,
                                               ui::Rect::make(50, 50, width, 320));
        au::OSStatus status = au::errUnknown;
        mPane = au::createCarbonView(raw, unit, *mWindow, nullptr, ui::Rect{}, &status);
        mWindow->select();
        return status;
    }
    // QV-Edit's menu: a command word the view runs on its next tick.
    void Command(au::ComponentInstance unit, const char* word) {
        ASSERT_EQ(au::setPropertyValue<std::int32_t>(
                      unit, kQovProperty_ViewCommand,
                      static_cast<std::int32_t>(platform::fourCharCode(word))),
                  au::noErr);
        settle(5);
    }
    ui::Window* Sheet() const { return mWindow->attachedSheet(); }
    bool Click(ui::CommandID command) {
        ui::View* button = nullptr;
        if (ui::Window* sheet = Sheet())
            sheet->rootView().forEach([&](ui::View& v) {
                if (v.commandID() == command && v.isVisible()) button = &v;
                return button == nullptr;
            });
        return button && ui::input::clickView(*button);
    }
    // Fills the popup-and-name sheet shown now and presses OK.
    void FillAndOK(int item, const std::string& name) {
        ui::Window* sheet = Sheet();
        ASSERT_NE(sheet, nullptr);
        ui::ScopedPopupMenuResponder choose(
            [item](const ui::Menu&, ui::MenuItemIndex) { return item; });
        ASSERT_TRUE(ui::input::choosePopupItem(*sheet->findByID(kPopup), item));
        ui::View* field = sheet->findByID(kName);
        if (field->isVisible()) {
            field->setData(ui::kControlEditTextCFStringTag, std::string());
            ASSERT_TRUE(ui::input::clickView(*field));
            ASSERT_TRUE(ui::input::typeText(*sheet, name));
        }
        ASSERT_TRUE(Click(kOK));
        settle(20);
    }
    // The text of a static text of the sheet shown now ("" without one).
    std::string TextOf(ui::ControlID id) const {
        ui::View* text = Sheet() ? Sheet()->findByID(id) : nullptr;
        return text ? text->data<std::string>(ui::kControlStaticTextCFStringTag).value_or("") : "";
    }
    std::vector<std::string> UserNames(au::ComponentInstance unit) {
        return au::getNameArrayProperty(unit, kQovProperty_UserPresetNames)
            .value_or(std::vector<std::string>{});
    }

    std::filesystem::path mFolder;
    editor_test_support::DialogAnswers mPerson;
    std::unique_ptr<ui::Window> mWindow;
    au::ScopedInstance mViewInstance;
    ui::View* mPane = nullptr;
};

}  // namespace editor_test
