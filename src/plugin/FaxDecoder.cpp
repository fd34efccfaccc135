/*
 * Turns a stream of fax bits into calls on a sink, one per white or black run and one per row
 * closed. The decoder adds up make-up codes until a terminating code completes a run, then swaps
 * the colour, since each colour has its own code words. An end of line that closes a row sets the
 * colour back to white.
 */
#include "plugin/FaxDecoder.h"

#include "plugin/FaxCodes.h"

#include <QIODevice>

namespace ambrel::barcodes {

namespace {

class BitReader {
public:
    explicit BitReader(QIODevice& input) : input_(input) {}

    // Past the end of the input every byte reads as all 1 bits.
    int next() {
        if (bit_ == 0) {
            char c = 0;
            if (input_.getChar(&c)) {
                byte_ = static_cast<unsigned char>(c);
            } else {
                byte_ = 0xff;
                // Set only when a bit beyond the last byte is asked for, so using up the final bit
                // does not yet report the end.
                endOfInput_ = true;
            }
            bit_ = 8;
        }
        --bit_;
        return (byte_ >> bit_) & 1;
    }
    bool endOfInput() const { return endOfInput_; }

private:
    QIODevice& input_;
    unsigned byte_ = 0;
    int bit_ = 0;
    bool endOfInput_ = false;
};

struct Word {
    enum Kind { Run, EndOfLine, Invalid } kind;
    int run = 0;
};

Word readWord(BitReader& reader, bool black) {
    unsigned bits = 0;
    for (int length = 1;; ++length) {
        bits = (bits << 1) | static_cast<unsigned>(reader.next());
        if (length <= FaxCodes::kLongest) {
            const int run = FaxCodes::run(black, length, bits);
            if (run >= 0) return {Word::Run, run};
        }
        if (bits == 0 && length >= 11) {
            // The 1 bits supplied past the end of the input stop this loop when the data ends in
            // zeros.
            while (reader.next() == 0) {
            }
            return {Word::EndOfLine};
        }
        if (length >= FaxCodes::kLongest) return {Word::Invalid};
    }
}

}  // namespace

FaxDecoder::Result FaxDecoder::decode(QIODevice& input, Sink& sink, int rowLimit) {
    BitReader reader(input);
    bool black = false;
    int column = 0;
    int rows = 0;
    for (;;) {
        int run = 0;
        bool endOfLine = false;
        for (;;) {
            const Word word = readWord(reader, black);
            if (word.kind == Word::Invalid) return CorruptCode;
            if (word.kind == Word::EndOfLine) {
                endOfLine = true;
                break;
            }
            run += word.run;
            // Tested at each word, so a chain of make-up codes cannot overflow the sum.
            if (column + run > kLongestRow) return CorruptCode;
            if (word.run < 64) break;  // a terminating code ends the run
        }
        if (endOfLine) {
            // An end of line at the start of a row is ignored.
            if (column != 0) {
                sink.newRow();
                ++rows;
                column = 0;
                black = false;
                if (rows >= rowLimit) return RowLimit;
            }
        } else {
            column += run;
            black ? sink.blackRun(run) : sink.whiteRun(run);
            black = !black;
        }
        // A finished sink also reports EndOfInput. A last row without an end-of-line code gets no
        // newRow call.
        if (reader.endOfInput() || sink.finished()) return EndOfInput;
    }
}

}  // namespace ambrel::barcodes
