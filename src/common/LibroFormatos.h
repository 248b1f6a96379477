// The readers of the three workbook formats, behind LibroCalculo::LeeHoja (which picks one by
// the file's content). Internal to the workbook reader.
#pragma once

#include "common/LibroCalculo.h"

namespace LibroCalculo::Formatos {

void LeeXlsx(const QString& ruta, const QString& hoja, Lector& lector);
void LeeOds(const QString& ruta, const QString& hoja, Lector& lector);
void LeeXls(const QString& ruta, const QString& hoja, Lector& lector);

} // namespace LibroCalculo::Formatos
