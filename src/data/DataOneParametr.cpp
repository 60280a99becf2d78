/*
 * Sends a request with a single form field built from the first argument, and counts whatever
 * answer reaches ParseJson as a success.
 */
#include "data/DataOneParametr.h"

#include "data/DataArgs.h"
#include "engine/core/Json.h"

void DataOneParametr::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData.clear();
  parametrsLoadData.emplace_back(key_, args.empty() ? std::string() : ArgText(args.front()));
  DataBase::LoadData(std::move(callback), args);
}

void DataOneParametr::ParseJson(const engine::Json& json) {
  isSuccess = true;
  DataBase::ParseJson(json);
}
