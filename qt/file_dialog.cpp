#include "qt/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "texts/texts.h"

namespace {
QStringList Filters(FileKind kind)
{
    const QString all = QString::fromUtf8(Text(TextKey::FilterAllFiles));
    switch (kind) {
    case FileKind::TrafficLog: return {QString::fromUtf8(Text(TextKey::FilterTrafficLog)), all};
    case FileKind::Params: break;
    }
    return {QString::fromUtf8(Text(TextKey::FilterParams)), all};
}
}  // namespace

bool AskFileNameQt(QWidget* parent, bool save, FileKind kind, const std::string& folder,
                   const std::string& suggestedName, std::string& path)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(Filters(kind));
    // A name saved without a type gets the filter's, as the Windows dialog
    // does; an opened name is taken as typed (a file may have no type).
    if (save)
        dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Paths are bytes on Linux: decode and encode them as the file system does.
    if (!folder.empty())
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
    if (!suggestedName.empty())
        dialog.selectFile(QString::fromUtf8(suggestedName.c_str()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    return true;
}
