/*
 * Registers the always-regular-expression text filter under its class name with a factory; each
 * instance creates its second engine at construction.
 */
#include "views/RegExpStringFilter.h"

namespace {

std::unique_ptr<TZRKFilter> New() {
  return std::make_unique<TZRKRegExpStringFilter>();
}
const TZRKFilterClassInfo kClass{u"TZRKRegExpStringFilter", TZRKFilterKind::RegExpString, &New};

}  // namespace

TZRKRegExpStringFilter::TZRKRegExpStringFilter() : FRegExp2(std::make_unique<TZRKRegExp>()) {}

TZRKFilterClass TZRKRegExpStringFilter::Class() {
  return &kClass;
}
