// Writes of every size around the buffer's end, lines composed in place
// among them, reach the file whole and in order, and the offset counts what
// was written, flushed or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "results/bufferedfile.h"
#include "tests/support/tempfolder.h"

using namespace omnetpp::results;

TEST(BufferedFile, PiecesOfEverySizeAroundTheBufferEndArriveInOrder)
{
    constexpr std::size_t kBuffer = 16;
    // Each sequence starts with a piece that leaves the buffer part full, so
    // the next piece fits exactly, overflows by one, or exceeds the buffer.
    const std::vector<std::vector<std::size_t>> sequences = {
        {0, 1, 15},       {15, 1, 1},   {10, 6, 6, 6},
        {10, 7},          {1, 16},      {1, 17, 1},
        {3, 40, 2, 0, 5}, {16, 16, 16}, {5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        TempFolder folder;
        const std::string path = folder.path("pieces.txt");
        std::string expected;
        BufferedFile file(path, kBuffer);
        char next = 'a';
        for (std::size_t size : sequences[s]) {
            std::string piece;
            for (std::size_t i = 0; i < size; ++i, next = next == 'z' ? 'a' : next + 1)
                piece += next;
            // Single characters, text, and lines composed in place with
            // more room asked for than they fill, by turns.
            std::size_t way = expected.size() % 3;
            if (size == 1 && way == 0) {
                file.write(piece[0]);
            } else if (way == 1) {
                file.write(piece);
            } else {
                char *room = file.reserve(size + 5);
                std::copy(piece.begin(), piece.end(), room);
                file.commit(room + size);
            }
            expected += piece;
            EXPECT_EQ(file.offset(), expected.size()) << "sequence " << s;
        }
        file.close();
        EXPECT_EQ(readFile(path), expected) << "sequence " << s;
    }
}
