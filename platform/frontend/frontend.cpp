#include "platform/frontend/frontend.h"

namespace platform {

namespace {

std::vector<FrontEndInfo>& Registry() {
  static std::vector<FrontEndInfo> registry;
  return registry;
}

}  // namespace

bool FrontEndRegister(const std::string& name, FrontEndKind kind, FrontEndFactory factory) {
  for (auto& info : Registry())
    if (info.name == name) {
      info = FrontEndInfo{name, kind, std::move(factory)};
      return true;
    }
  Registry().push_back(FrontEndInfo{name, kind, std::move(factory)});
  return true;
}

const FrontEndInfo* FrontEndFind(const std::string& name) {
  for (auto& info : Registry())
    if (info.name == name) return &info;
  return nullptr;
}

std::vector<std::string> FrontEndNames() {
  std::vector<std::string> names;
  for (auto& info : Registry()) names.push_back(info.name);
  return names;
}

}  // namespace platform
