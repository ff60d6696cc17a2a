#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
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

// Replacing a file the way a user expects of a save: a file they may not change stays as it is, a
// replaced file keeps its permissions, and a link is written through to the file it names.
TEST_F(FileRefTest, ReplacingAFileRespectsWhatItWas) {
    const cf::Data data{7, 8, 9};
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };

    const fs::path readOnly = mRoot / "read-only.pelkp";
    std::ofstream(readOnly) << "kept";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
    std::string error;
    cf::FileError why = cf::FileError::none;
    EXPECT_FALSE(cf::FileRef(readOnly).writeData(data, &error, &why));
    EXPECT_EQ(why, cf::FileError::notWritable);
    EXPECT_NE(error.find("read-only.pelkp"), std::string::npos) << error;
    EXPECT_EQ(cf::FileRef(readOnly).readData(), (cf::Data{'k', 'e', 'p', 't'}));
    EXPECT_EQ(mode(readOnly), fs::perms::owner_read | fs::perms::group_read);

    const fs::path privateFile = mRoot / "private.syx";
    std::ofstream(privateFile) << "old";
    fs::permissions(privateFile, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(cf::FileRef(privateFile).writeData(data, nullptr, &why));
    EXPECT_EQ(why, cf::FileError::none);
    EXPECT_EQ(cf::FileRef(privateFile).readData(), data);
    EXPECT_EQ(mode(privateFile), fs::perms::owner_read | fs::perms::owner_write);

    const fs::path real = mRoot / "real.pelkp";
    const fs::path link = mRoot / "link.pelkp";
    std::ofstream(real) << "old";
    fs::create_symlink("real.pelkp", link);
    ASSERT_TRUE(cf::FileRef(link).writeData(data));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(cf::FileRef(real).readData(), data);
    // A link to a file not there yet makes the file where the link points.
    const fs::path dangling = mRoot / "dangling.pelkp";
    fs::create_symlink("made.pelkp", dangling);
    ASSERT_TRUE(cf::FileRef(dangling).writeData(data));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(cf::FileRef(mRoot / "made.pelkp").readData(), data);

    // No temporary file is left behind by any of them.
    for (const auto& entry : fs::directory_iterator(mRoot))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

// In a folder others may write to, names may be planted beforehand: links to somebody else's
// file under every name a save could once be told to use. The save neither writes through them
// nor truncates what they name; the file saved is a plain file with the new data.
TEST_F(FileRefTest, NamesPlantedInTheFolderNeverDivertASave) {
    const cf::Data data{'n', 'e', 'w'};
    const fs::path victim = mRoot / "somebody-elses.txt";
    std::ofstream(victim) << "precious";
    const fs::path target = mRoot / "preset.pelkp";
    const std::string pid = std::to_string(::getpid());
    const std::string suffixes[] = {".tmp-" + pid, ".tmp", ".new", ".part", ".part-" + pid + "-1"};
    for (const std::string& suffix : suffixes)
        fs::create_symlink(victim, target.string() + suffix);
    const auto planted = std::distance(fs::directory_iterator(mRoot), fs::directory_iterator());

    ASSERT_TRUE(cf::FileRef(target).writeData(data));
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(cf::FileRef(target).readData(), data);
    EXPECT_EQ(cf::FileRef(victim).readData(), (cf::Data{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    // Nothing left behind but the saved file beside what was there.
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot), fs::directory_iterator()), planted + 1);
}

// The temporary file is made new, under a name nobody can tell beforehand, with the permissions a
// new file gets; starting over empties the file made, never the one its name stands for by then.
TEST_F(FileRefTest, TheTemporaryFileIsMadeNewUnderAnUnguessableName) {
    const fs::path target = mRoot / "backup.syx";
    auto first = cf::FileReplacement::begin(cf::FileRef(target), ".part");
    auto second = cf::FileReplacement::begin(cf::FileRef(target), ".part");
    ASSERT_TRUE(first && second);
    const fs::path a = first->temporary().path(), b = second->temporary().path();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), mRoot);
    for (const fs::path& t : {a, b}) {
        EXPECT_EQ(t.filename().string().rfind("backup.syx.part-", 0), 0u) << t;
        EXPECT_GT(t.filename().string().size(), std::string("backup.syx.part-").size()) << t;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t))) << t;
    }
    second->abandon();

    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(fs::status(a).permissions()), 0666 & ~mask);

    // Somebody swaps the temporary file for a link to their victim; starting over and saving
    // leaves the victim alone.
    const fs::path victim = mRoot / "victim.txt";
    std::ofstream(victim) << "kept";
    ASSERT_TRUE(first->write("abc", 3));
    fs::remove(a);
    fs::create_symlink(victim, a);
    ASSERT_TRUE(first->restart());
    ASSERT_TRUE(first->write("xyz", 3));
    EXPECT_EQ(cf::FileRef(victim).readData(), (cf::Data{'k', 'e', 'p', 't'}));
    first->abandon();

    // A new file saved in one step gets the permissions any new file gets.
    const fs::path made = mRoot / "made.pelkp";
    ASSERT_TRUE(cf::FileRef(made).writeData(cf::Data{1}));
    EXPECT_EQ(static_cast<mode_t>(fs::status(made).permissions()), 0666 & ~mask);
}

TEST_F(FileRefTest, AnAbandonedReplacementLeavesNothingBehind) {
    const fs::path target = mRoot / "backup.syx";
    std::ofstream(target) << "earlier";
    {
        auto replacement = cf::FileReplacement::begin(cf::FileRef(target), ".part");
        ASSERT_TRUE(replacement);
        ASSERT_TRUE(replacement->write("abc", 3));
        EXPECT_TRUE(fs::exists(replacement->temporary().path()));
        EXPECT_EQ(replacement->temporary().name().rfind("backup.syx.part-", 0), 0u);
        ASSERT_TRUE(replacement->restart());
        EXPECT_EQ(replacement->bytesWritten(), 0u);
    }
    EXPECT_EQ(cf::FileRef(target).readData(), (cf::Data{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot), fs::directory_iterator()), 1);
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
