/*
 * Hashes the viewed bytes where they lie with Qt's SHA-256, and turns the raw digest into
 * hexadecimal text.
 */
#include "platform/core/digest.h"

#include <QCryptographicHash>

namespace varnelt::inline platform {

std::string sha256Hex(ByteView bytes) {
    const QByteArrayView view(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return QCryptographicHash::hash(view, QCryptographicHash::Sha256).toHex().toStdString();
}

}  // namespace varnelt::inline platform
