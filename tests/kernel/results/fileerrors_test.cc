// Output that cannot be written fails with a ResultFileError that names the
// file and the system's reason, and never crashes or silently loses data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "results/bufferedfile.h"
#include "results/resultfileerror.h"
#include "runheaderfixture.h"
#include "results/scalarfilewriter.h"
#include "tests/support/tempfolder.h"
#include "results/vectorfilewriter.h"

using namespace omnetpp::results;

namespace {

void expectErrorNaming(const std::function<void()>& action, const std::string& path, std::errc reason)
{
    try {
        action();
        ADD_FAILURE() << "no error for " << path;
    }
    catch (const ResultFileError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.reason(), std::make_error_code(reason)) << error.what();
        std::string what = error.what();
        EXPECT_NE(what.find("'" + path + "'"), std::string::npos) << what;
        EXPECT_NE(what.find(std::make_error_code(reason).message()), std::string::npos) << what;
    }
}

}  // namespace

TEST(FileErrors, WritersCannotCreateTheirFolderUnderAFile)
{
    TempFolder folder;
    // A plain file where a folder must go stops even a privileged user.
    std::ofstream(folder.path("blocker")) << "not a folder";
    const std::string scalars = folder.path("blocker/results/General-0.sca");
    const std::string vectors = folder.path("blocker/results/General-0.vec");

    expectErrorNaming([&] { ScalarFileWriter(scalars, sampleRunHeader()); }, scalars, std::errc::not_a_directory);
    expectErrorNaming([&] { VectorFileWriter(vectors, sampleRunHeader()); }, vectors, std::errc::not_a_directory);
}

TEST(FileErrors, AFolderInPlaceOfTheFile)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.path("taken.vec/inside"));
    const std::string path = folder.path("taken.vec");
    expectErrorNaming([&] { VectorFileWriter(path, sampleRunHeader()); }, path, std::errc::directory_not_empty);
    expectErrorNaming([&] { BufferedFile file(path); }, path, std::errc::is_a_directory);
}

TEST(FileErrors, FullDiskIsReportedWhenTheBufferGoesOut)
{
    const std::string full = "/dev/full";
    // Small texts wait in the buffer until close; a text larger than the
    // buffer goes out at once.
    expectErrorNaming(
        [&] {
            BufferedFile file(full, 64);
            file.write("scalar Net x 1\n");
            file.close();
        },
        full, std::errc::no_space_on_device);
    expectErrorNaming(
        [&] {
            BufferedFile file(full, 64);
            file.write(std::string(1000, 'x'));
        },
        full, std::errc::no_space_on_device);
}

TEST(FileErrors, AFailedFileRefusesFurtherWritesWithTheFirstReason)
{
    const std::string full = "/dev/full";
    BufferedFile file(full, 16);
    EXPECT_THROW(file.write(std::string(100, 'x')), ResultFileError);
    EXPECT_FALSE(file.isOpen());
    expectErrorNaming([&] { file.write("more"); }, full, std::errc::no_space_on_device);
    expectErrorNaming([&] { file.write('m'); }, full, std::errc::no_space_on_device);
    EXPECT_NO_THROW(file.close());
}

TEST(FileErrors, AClosedFileRefusesTextAndSingleCharacters)
{
    TempFolder folder;
    const std::string path = folder.path("closed.sca");
    BufferedFile file(path, 16);
    file.write("kept\n");
    file.close();
    expectErrorNaming([&] { file.write("late"); }, path, std::errc::bad_file_descriptor);
    expectErrorNaming([&] { file.write('x'); }, path, std::errc::bad_file_descriptor);
    EXPECT_EQ(readFile(path), "kept\n");
}
