#pragma once
// Reads a data-model file (the XML form of docs/host-interface.md) and applies it to the inferred
// model. Only the fields and attributes the file names change:
//
//   <DataModel frequencyWeight="w">
//     <Field name="dose" label="Dose (mg)" level="ordinal" storage="integer">
//       <Category value="1" label="low"/> ...   (the complete category order)
//       <Missing value="99"/> ...                (user-missing values)
//     </Field>
//   </DataModel>
//
// Giving a storage without a level also sets the level that storage implies (text: nominal,
// numbers, dates and times: continuous). Errors name the file and line.

#include <string>
#include <string_view>

#include "host/input/DataModel.h"

void ApplyModelFile(DataModel& model, const std::string& path);
void ApplyModelText(DataModel& model, std::string_view text, const std::string& source);
