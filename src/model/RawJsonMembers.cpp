#include "model/RawJsonMembers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Walks valid JSON text; every step answers false rather than read past the end of text it does not expect.
class Scanner {
public:
    explicit Scanner(const QByteArray& text) : m_text(text) {
        // QJsonDocument skips a leading byte order mark.
        if (m_text.startsWith("\xEF\xBB\xBF")) {
            m_at = 3;
        }
    }

    qsizetype at() const { return m_at; }
    bool atEnd() {
        skipSpace();
        return m_at == m_text.size();
    }
    bool take(char c) {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool skipString() {
        skipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != '"') {
            return false;
        }
        for (++m_at; m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] == '\\') {
                ++m_at;
            } else if (m_text[m_at] == '"') {
                ++m_at;
                return true;
            }
        }
        return false;
    }
    // A string, number, literal, array or object; nesting is counted, not recursed into.
    bool skipValue() {
        qsizetype depth = 0;
        do {
            skipSpace();
            if (m_at >= m_text.size()) {
                return false;
            }
            const char c = m_text[m_at];
            if (c == '"') {
                if (!skipString()) {
                    return false;
                }
            } else if (c == '[' || c == '{') {
                ++depth;
                ++m_at;
            } else if (c == ']' || c == '}') {
                if (depth == 0) {
                    return false;
                }
                --depth;
                ++m_at;
            } else if (c == ',' || c == ':') {
                if (depth == 0) {
                    return false;
                }
                ++m_at;
            } else {
                const qsizetype start = m_at;
                while (m_at < m_text.size() && !isDelimiter(m_text[m_at])) {
                    ++m_at;
                }
                if (m_at == start) {
                    return false;
                }
            }
        } while (depth > 0);
        return true;
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isDelimiter(char c) {
        return isSpace(c) || c == ',' || c == ':' || c == '[' || c == ']' || c == '{' || c == '}' || c == '"';
    }
    void skipSpace() {
        while (m_at < m_text.size() && isSpace(m_text[m_at])) {
            ++m_at;
        }
    }

    const QByteArray& m_text;
    qsizetype m_at = 0;
};

QString unescapedName(const QByteArray& quoted) {
    if (!quoted.contains('\\')) {
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    }
    return QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
}

// The members of the object that starts at the scanner, which has taken its '{'.
std::optional<QList<RawJsonMember>> objectMembers(Scanner& scanner, const QByteArray& document) {
    QList<RawJsonMember> members;
    if (scanner.take('}')) {
        return members;
    }
    do {
        const qsizetype nameStart = scanner.at();
        if (!scanner.skipString()) {
            return std::nullopt;
        }
        // The white space the scanner stepped over before each part is trimmed off.
        const QByteArray name = document.mid(nameStart, scanner.at() - nameStart).trimmed();
        if (!scanner.take(':')) {
            return std::nullopt;
        }
        const qsizetype valueStart = scanner.at();
        if (!scanner.skipValue()) {
            return std::nullopt;
        }
        members.append({unescapedName(name),
                        name + ':' + document.mid(valueStart, scanner.at() - valueStart).trimmed()});
    } while (scanner.take(','));
    if (!scanner.take('}')) {
        return std::nullopt;
    }
    return members;
}

}  // namespace

std::optional<QList<QList<RawJsonMember>>> rawJsonMembers(const QByteArray& document) {
    Scanner scanner(document);
    if (!scanner.take('[')) {
        return std::nullopt;
    }
    QList<QList<RawJsonMember>> elements;
    if (!scanner.take(']')) {
        do {
            if (scanner.take('{')) {
                auto members = objectMembers(scanner, document);
                if (!members) {
                    return std::nullopt;
                }
                elements.append(std::move(*members));
            } else if (scanner.skipValue()) {
                elements.append(QList<RawJsonMember>());
            } else {
                return std::nullopt;
            }
        } while (scanner.take(','));
        if (!scanner.take(']')) {
            return std::nullopt;
        }
    }
    if (!scanner.atEnd()) {
        return std::nullopt;
    }
    return elements;
}
