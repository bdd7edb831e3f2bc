#include "model/json_text.h"

std::string JsonErrorReason(const nlohmann::json::exception& e) {
  std::string text = e.what();
  size_t cut = text.find("] ");
  return cut == std::string::npos ? text : text.substr(cut + 2);
}
