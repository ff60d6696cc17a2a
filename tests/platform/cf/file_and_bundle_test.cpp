#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/cf/bundle.h"
#include "platform/cf/file_ref.h"
#include "platform/cf/property_list.h"

namespace cf = platform::cf;
namespace fs = std::filesystem;

namespace {

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        mRoot = fs::temp_directory_path() /
                ("qv-cfdata-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }
    fs::path mRoot;
};

using FileRefTest = TempFolder;

TEST_F(FileRefTest, WritesReadsAndReplacesWholeFiles) {
    const cf::FileRef file(mRoot / "preset.pelkp");
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.readData());
    const cf::Data first{1, 2, 3};
    ASSERT_TRUE(file.writeData(first));
    EXPECT_EQ(file.readData(), first);
    const cf::Data second(100000, 0x5A);
    ASSERT_TRUE(file.writeData(second));
    EXPECT_EQ(file.readData(), second);
    EXPECT_EQ(file.size(), 100000u);
    EXPECT_EQ(file.name(), "preset.pelkp");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot), fs::directory_iterator()), 1);

    std::string error;
    EXPECT_FALSE(file.readData(&error, 10));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(cf::FileRef(mRoot / "missing" / "x").writeData(first, &error));
    EXPECT_FALSE(cf::FileRef(mRoot).readData(&error));  // a folder is not a file
}

TEST_F(FileRefTest, OpenFileReadsInPiecesAndSeeks) {
    const cf::FileRef file(mRoot / "bulk.syx");
    {
        auto out = cf::OpenFile::open(file, cf::OpenFile::Mode::write);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->write("\xF0\x01\x02\xF7", 4));
        EXPECT_TRUE(out->close());
    }
    auto in = cf::OpenFile::open(file, cf::OpenFile::Mode::read);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->size(), 4);
    unsigned char buffer[8] = {};
    EXPECT_EQ(in->read(buffer, 2), 2u);
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_TRUE(in->seek(3));
    EXPECT_EQ(in->read(buffer, 8), 1u);
    EXPECT_EQ(buffer[0], 0xF7);
    EXPECT_EQ(in->read(buffer, 8), 0u);
    EXPECT_FALSE(in->seek(-1));
}

using BundleTest = TempFolder;

TEST_F(BundleTest, ResourcesAreFoundByNameAndNeverOutsideTheBundle) {
    const fs::path folder = mRoot / "Thing";
    fs::create_directories(folder / "Resources" / "images");
    ASSERT_TRUE(cf::writePropertyListFile(
        cf::Value(cf::Dictionary{{"identifier", cf::Value("org.example.Thing")}}),
        folder / "manifest.plist"));
    std::ofstream(folder / "Resources" / "InitInfo.dict") << "x";
    std::ofstream(folder / "Resources" / "images" / "knob.png") << "x";
    std::ofstream(mRoot / "secret.txt") << "x";
    fs::create_symlink(mRoot / "secret.txt", folder / "Resources" / "link.txt");

    const auto bundle = cf::Bundle::open(folder);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->identifier(), "org.example.Thing");
    EXPECT_TRUE(bundle->resourcePath("InitInfo", "dict"));
    EXPECT_TRUE(bundle->resourcePath("images/knob.png"));
    EXPECT_FALSE(bundle->resourcePath("missing.png"));

    const char* hostile[] = {"../secret.txt",    "images/../../secret.txt", "/etc/passwd", "",
                             "images//knob.png", "./InitInfo.dict",         "link.txt"};
    for (const char* name : hostile)
        EXPECT_FALSE(bundle->resourcePath(name)) << name;
    EXPECT_FALSE(bundle->resourcePath("InitInfo", "../dict"));
}

TEST_F(BundleTest, MissingOrBrokenManifestIsAnError) {
    std::string error;
    EXPECT_FALSE(cf::Bundle::open(mRoot / "nothing", &error));
    EXPECT_FALSE(error.empty());
    fs::create_directories(mRoot / "B");
    std::ofstream(mRoot / "B" / "manifest.plist") << "<plist><array/></plist>";
    EXPECT_FALSE(cf::Bundle::open(mRoot / "B", &error));
    std::ofstream(mRoot / "B" / "manifest.plist") << "<plist><dict>";
    EXPECT_FALSE(cf::Bundle::open(mRoot / "B", &error));
}

}  // namespace
