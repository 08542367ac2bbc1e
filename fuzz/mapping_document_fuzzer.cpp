// Feeds arbitrary bytes to the stored-document decoders (the main document, and the same bytes as the mouse
// document), as a damaged or hostile settings file would. Beyond not crashing: a failure always says why, and
// whatever decodes survives a round trip unchanged: the same records, the same records read as plain taps,
// and the same bytes when encoded again (members kept as written included).
#include "model/ButtonMapping.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using Merge = MappingDocumentResult (*)(const QByteArray&);
using Encode = QByteArray (*)(const QList<ButtonMapping>&);

// Decodes `document`; what decodes must come back the same from its own encoding.
void checkRoundTrip(const QByteArray& document, Merge decode, Encode encode) {
    const MappingDocumentResult decoded = decode(document);
    if (!decoded.mappings) {
        if (decoded.error.isEmpty()) {
            std::abort();
        }
        return;
    }
    const QByteArray encoded = encode(*decoded.mappings);
    const MappingDocumentResult again = decode(encoded);
    if (!again.mappings || *again.mappings != *decoded.mappings ||
        again.degraded.size() != decoded.degraded.size() || encode(*again.mappings) != encoded) {
        std::abort();
    }
}

MappingDocumentResult decodeMouse(const QByteArray& document) {
    return mergeMouseMappingDocument(document, {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not a copy: bytes past the end are the fuzzer's redzone, so any over-read is caught.
    const QByteArray document = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    checkRoundTrip(document, &decodeMouse, &encodeMouseMappingDocument);
    checkRoundTrip(document, &decodeMappingDocument, &encodeMappingDocument);
    return 0;
}
