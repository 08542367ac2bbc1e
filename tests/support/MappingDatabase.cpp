#include "support/MappingDatabase.h"

#include <QFile>

namespace testing_support {

bool writeMappingDatabase(const QString& path, int otherPads, const QByteArray& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (int i = 0; i < otherPads; ++i) {
        const QByteArray line =
            QStringLiteral(
                "03000000%1000000%1000000000000,Pad %2,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,"
                "platform:Linux,\n")
                .arg(i, 8, 16, QLatin1Char('0'))
                .arg(i)
                .toUtf8();
        if (file.write(line) != line.size()) {
            return false;
        }
    }
    return file.write(lines) == lines.size() && file.flush();
}

}  // namespace testing_support
