/*
 * Prints each message as one flushed line; a question goes out the same way, with the text for No
 * in brackets as the answer given.
 */
#include "batchprint/ConsoleResponder.h"

namespace ambrel::batchprint {

void ConsoleResponder::message(const QString& text) {
    std::fprintf(stream_, "%s\n", qPrintable(text));
    std::fflush(stream_);
}

platform::Answer ConsoleResponder::ask(const QString& text, const platform::QuestionOptions& options) {
    message(text + QStringLiteral(" (") + options.no + u')');
    return platform::Answer::No;
}

}  // namespace ambrel::batchprint
