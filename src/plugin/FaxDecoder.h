#pragma once

class QIODevice;

namespace ambrel::barcodes {

// Reads a raw one-dimensional Group 3 fax page (ITU-T T.4) and hands its runs to a sink. Bits are
// taken most significant first; an end-of-line code is eleven or more 0 bits and a 1 bit.
class FaxDecoder {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void whiteRun(int pixels) = 0;
        virtual void blackRun(int pixels) = 0;
        virtual void newRow() = 0;
        // The sink has had enough (its page is full); decoding stops after the current run.
        virtual bool finished() const = 0;
    };

    enum Result {
        CorruptCode = -1,  // a bit sequence that is no code word, or a row past kLongestRow
        RowLimit = 0,      // the page reached its last row
        EndOfInput = 1,
    };

    static constexpr int kRowLimit = 2156;
    // No page of any resolution that T.4 defines has rows this wide; a longer row is damage (and
    // would soon overflow the column count).
    static constexpr int kLongestRow = 16384;

    static Result decode(QIODevice& input, Sink& sink, int rowLimit = kRowLimit);
};

}  // namespace ambrel::barcodes
