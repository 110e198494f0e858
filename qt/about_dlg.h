#pragma once
// The About box: icon, version and our notice, closed with "确定" or Esc.
#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
