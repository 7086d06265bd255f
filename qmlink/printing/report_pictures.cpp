/*
 * Hands numbers to PictureForm, except a zero whose picture has a point and no '#' before it,
 * which is built here.
 */
#include "printing/report_pictures.h"

#include <algorithm>

#include "config/textforms.h"

namespace qm {

std::string ReportPictureForm(std::string_view picture, double x) {
  const std::size_t point = picture.find('.');
  const std::string_view before = picture.substr(0, point);
  // Negative zero equals 0 and can take the zero form; NaN differs from 0 and goes to PictureForm.
  if (x != 0 || point == std::string_view::npos || before.find('#') != std::string_view::npos)
    return PictureForm(picture, x);
  const std::string_view after = picture.substr(point + 1);
  std::string zero = "." + std::string(static_cast<std::size_t>(std::count(after.begin(), after.end(), '#')), '0');
  if (!picture.empty() && picture[0] == '+') zero.insert(0, "+");
  return std::string(picture.size() > zero.size() ? picture.size() - zero.size() : 0, ' ') + zero;
}

}  // namespace qm
