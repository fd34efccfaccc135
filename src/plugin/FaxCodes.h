#pragma once

namespace ambrel::barcodes {

// The run-length code words of one-dimensional Group 3 fax coding (ITU-T T.4, modified Huffman):
// terminating codes for runs of 0 to 63, make-up codes for multiples of 64 up to 1,728, and the
// extended make-up codes for 1,792 to 2,560 that both colours share.
class FaxCodes {
public:
    static constexpr int kLongest = 13;  // bits of the longest code word

    // The run that the code word of `length` bits (value `bits`, first bit most significant)
    // stands for, or -1 when it is no code word of the colour.
    static int run(bool black, int length, unsigned bits);
};

}  // namespace ambrel::barcodes
