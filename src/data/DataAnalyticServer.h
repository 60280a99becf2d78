#pragma once
// Posts one analytics batch to the analytics host ("/api/ev"): "Data" = the batch's JSON text.
// The transport sends it under its silent policy and ignores error answers.
#include "data/DataOneParametr.h"

class DataAnalyticServer : public DataOneParametr {
 public:
  DataAnalyticServer() : DataOneParametr("Data") {}
  RequestController::Request GetRequestType() const override { return RequestController::Request::AnalyticServer; }
};
