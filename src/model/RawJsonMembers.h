#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One member of a JSON object as it is written in its document.
struct RawJsonMember {
    QString name;     // unescaped
    QByteArray text;  // `"name":value`, both as written, without the white space around the colon
};

// The members of each element of a JSON array document, in document order (none for an element that is no
// object), so that members this program does not know can be written back as they were. Meant for a
// document QJsonDocument has accepted; none when `document` does not have the shape of a JSON array.
std::optional<QList<QList<RawJsonMember>>> rawJsonMembers(const QByteArray& document);
