// Feeds arbitrary bytes to the stored-document decoders (the main document, and the same bytes as the mouse
// document), as a damaged or hostile settings file would. Beyond not crashing: a failure always says why, and
// whatever decodes survives a round trip unchanged.
#include "model/ButtonMapping.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Not a copy: bytes past the end are the fuzzer's redzone, so any over-read is caught.
    const QByteArray document = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const MappingDocumentResult merged = mergeMouseMappingDocument(document, {});
    if (!merged.mappings && merged.error.isEmpty()) {
        std::abort();
    }
    if (merged.mappings) {
        const QByteArray mouse = encodeMouseMappingDocument(*merged.mappings);
        const MappingDocumentResult again = mergeMouseMappingDocument(mouse, {});
        if (!again.mappings || *again.mappings != *merged.mappings) {
            std::abort();
        }
    }
    const MappingDocumentResult decoded = decodeMappingDocument(document);
    if (!decoded.mappings) {
        if (decoded.error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    const QByteArray encoded = encodeMappingDocument(*decoded.mappings);
    const MappingDocumentResult again = decodeMappingDocument(encoded);
    if (!again.mappings || *again.mappings != *decoded.mappings ||
        encodeMappingDocument(*again.mappings) != encoded) {
        std::abort();
    }
    return 0;
}
