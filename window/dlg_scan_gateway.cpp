#include "window/kt5530_dlg.h"

void CKT5530Dlg::OnScanGateway() {}
