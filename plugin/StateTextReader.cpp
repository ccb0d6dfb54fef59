#include "plugin/StateTextReader.h"

#include <nlohmann/json.hpp>

#include <string>

namespace
{

using Json = nlohmann::json;

/** Follows the parser's events and keeps only what the reader needs: the last "params" member of the root
 *  object and, for each of its elements, the last "name" and "value". Everything else is passed over. */
class StateTextEvents final : public nlohmann::json_sax<Json>
{
public:
  enum class Kind
  {
    kMissing,
    kString,
    kNumber,
    kOther
  };
  struct Element
  {
    Kind nameKind = Kind::kMissing;
    std::string name;
    Kind valueKind = Kind::kMissing;
    double value = 0.;
  };

  /** True when the root is an object whose last "params" is an array holding objects only. */
  bool Usable() const noexcept { return mRootIsObject && mParamsIsArray && !mParamsHoldsOther; }
  const std::vector<Element>& Elements() const noexcept { return mElements; }

  bool null() override { return Scalar(Kind::kOther); }
  bool boolean(bool) override { return Scalar(Kind::kOther); }
  bool number_integer(number_integer_t v) override { return Number(static_cast<double>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Number(static_cast<double>(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Number(v); }
  bool string(string_t& v) override
  {
    if (InElement() && mElementKey == Key::kName)
      mElement.name = std::move(v);
    return Scalar(Kind::kString);
  }
  bool binary(binary_t&) override { return Scalar(Kind::kOther); }

  bool start_object(std::size_t) override
  {
    if (mDepth == 0)
      mRootIsObject = true;
    else if (InParams() && mDepth == 2)
    {
      mInElement = true;
      mElement = Element{};
      mElementKey = Key::kOther;
    }
    else
      Container();
    ++mDepth;
    return true;
  }
  bool key(string_t& k) override
  {
    if (mDepth == 1)
    {
      mRootKeyIsParams = k == "params";
      if (mRootKeyIsParams)
      {
        // The last member of a name counts, as in a document.
        mParamsIsArray = false;
        mParamsHoldsOther = false;
        mElements.clear();
      }
    }
    else if (InElement() && mDepth == 3)
      mElementKey = k == "name" ? Key::kName : k == "value" ? Key::kValue : Key::kOther;
    return true;
  }
  bool end_object() override
  {
    --mDepth;
    if (InElement() && mDepth == 2)
    {
      mInElement = false;
      mElements.push_back(std::move(mElement));
    }
    LeaveParams();
    return true;
  }
  bool start_array(std::size_t) override
  {
    if (mDepth == 1 && mRootKeyIsParams)
    {
      mParamsIsArray = true;
      mInParams = true;
    }
    else
      Container();
    ++mDepth;
    return true;
  }
  bool end_array() override
  {
    --mDepth;
    LeaveParams();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
  {
    return false;
  }

private:
  enum class Key
  {
    kName,
    kValue,
    kOther
  };

  bool InParams() const noexcept { return mInParams; }
  bool InElement() const noexcept { return mInElement; }

  /** A value that is no object or array, at the current depth. */
  bool Scalar(Kind kind)
  {
    if (mDepth == 1 && mRootKeyIsParams)
      mParamsIsArray = false;
    else if (InParams() && mDepth == 2)
      mParamsHoldsOther = true;
    else if (InElement() && mDepth == 3)
      Assign(kind);
    return true;
  }
  bool Number(double v)
  {
    if (InElement() && mDepth == 3 && mElementKey == Key::kValue)
      mElement.value = v;
    return Scalar(Kind::kNumber);
  }
  /** An object or array opening anywhere but the places the reader looks into. */
  void Container() noexcept
  {
    if (mDepth == 1 && mRootKeyIsParams)
      mParamsIsArray = false;
    else if (InParams() && mDepth == 2)
      mParamsHoldsOther = true;
    else if (InElement() && mDepth == 3)
      Assign(Kind::kOther);
  }
  void Assign(Kind kind) noexcept
  {
    if (mElementKey == Key::kName)
      mElement.nameKind = kind == Kind::kString ? Kind::kString : Kind::kOther;
    else if (mElementKey == Key::kValue)
      mElement.valueKind = kind == Kind::kNumber ? Kind::kNumber : Kind::kOther;
  }
  /** After a container closed: leaving the params array ends the collection. */
  void LeaveParams() noexcept
  {
    if (mInParams && mDepth == 1)
      mInParams = false;
  }

  int mDepth = 0;
  bool mRootIsObject = false;
  bool mRootKeyIsParams = false;
  bool mParamsIsArray = false;
  bool mParamsHoldsOther = false;
  bool mInParams = false;
  bool mInElement = false;
  Key mElementKey = Key::kOther;
  Element mElement;
  std::vector<Element> mElements;
};

} // namespace

std::vector<StateTextReader::Value> StateTextReader::Read(std::string_view text,
                                                          const std::vector<std::string_view>& names)
{
  StateTextEvents events;
  // The parser skips one byte-order mark at the start itself; a second one is not JSON.
  if (!Json::sax_parse(text.begin(), text.end(), &events) || !events.Usable())
    return {};
  std::vector<Value> values;
  for (const StateTextEvents::Element& element : events.Elements())
  {
    if (element.nameKind != StateTextEvents::Kind::kString)
      return {};
    for (size_t i = 0; i < names.size(); ++i)
    {
      if (element.name != names[i])
        continue;
      if (element.valueKind != StateTextEvents::Kind::kNumber)
        return {};
      values.push_back({static_cast<int>(i), element.value});
    }
  }
  return values;
}
