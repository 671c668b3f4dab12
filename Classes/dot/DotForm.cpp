#include "dot/DotForm.h"

namespace qel {

DotForm::DotForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

void DotForm::createColorBlocks(const std::vector<engine::Color3B>& colours) { colours_ = colours; }

}  // namespace qel
