/*
 * Implements counted objects and the holders that share them. An object starts with a count of 1;
 * each CFType adds a reference when constructed and gives it back when destroyed, so the object
 * lives until its maker and the last holder have let go. The count is a plain integer, so
 * references to one object must not be changed from several threads at once.
 */
#include "capture/CoreObjects.h"

#include <QDebug>
#include <QHash>

namespace ambrel::capture {

CountedObject::~CountedObject() = default;

CountedObject* CountedObject::retain() {
    ++count_;
    return this;
}

void CountedObject::release() {
    // The object deletes itself, so it must come from `new`, and a caller must not touch it after
    // giving up its own reference.
    if (--count_ == 0) delete this;
}

bool TextObject::equals(const CountedObject& other) const {
    const auto* text = dynamic_cast<const TextObject*>(&other);
    return text != nullptr && text->text_ == text_;
}

std::size_t TextObject::hash() const { return qHash(text_); }

// The base class is initialised before the members, so the message is built while the parameters
// still hold their texts; only then are they moved.
CFTypeRefException::CFTypeRefException(QString className, QString methodName, QString functionName)
    : std::runtime_error(
          (className + QLatin1Char('.') + methodName + QStringLiteral(": ") + functionName + QStringLiteral(" failed."))
              .toStdString()),
      class_(std::move(className)),
      method_(std::move(methodName)),
      function_(std::move(functionName)) {}

void CFTypeRefException::Log() const { qWarning().noquote() << QString::fromStdString(what()); }

void CoreFoundation::Release(CountedObject* reference) {
    if (reference != nullptr) reference->release();
}

void CoreFoundation::CheckCFTypeRef(const CountedObject* reference, const QString& className, const QString& methodName,
                                    const QString& functionName) {
    if (reference == nullptr) throw CFTypeRefException(className, methodName, functionName);
}

CFType::CFType(CountedObject* reference) {
    const QString type = QStringLiteral("CFType"), method = QStringLiteral("Constructor"),
                  call = QStringLiteral("CFRetain");
    // Must come before retain(), which needs an object. When this throws, the destructor does not
    // run, so no reference is given up that was never taken.
    CoreFoundation::CheckCFTypeRef(reference, type, method, call);
    Ref = reference->retain();
}

CFType::CFType(const CFType& other) : Ref(other.Ref->retain()) {}

CFType::~CFType() {
    CoreFoundation::Release(Ref);
    Ref = nullptr;
}

bool CFType::Equals(const CFType& other) const { return Ref->equals(*other.Ref); }

int CFType::TypeID() const { return Ref->typeId(); }

CFString CFType::Description() const { return CFString(Ref->description()); }

CFString CFType::TypeDescription() const { return CFString(Ref->typeName()); }

int CFType::RefCount() const { return Ref->retainCount(); }

std::size_t CFType::Hash() const { return Ref->hash(); }

void CFType::Show() const { qDebug().noquote() << Ref->description(); }

// create() returns a count of 1, the base constructor raises it to 2, and the release below brings
// it back to 1.
CFString::CFString(const QString& text) : CFType(TextObject::create(text)) {
    // The creation's own reference is given up: the holder owns the text alone.
    reference()->release();
}

CFString CFString::fromReference(CountedObject* reference) {
    // A null reference passes this test and is refused by the CFType constructor instead, whose
    // exception names "CFType" as the class.
    if (reference != nullptr && reference->typeId() != TextObject::kTypeId)
        throw CFTypeRefException(QStringLiteral("CFString"), QStringLiteral("Constructor"), QStringLiteral("CFRetain"));
    return CFString(reference);
}

QString CFString::text() const {
    const auto* text = dynamic_cast<const TextObject*>(reference());
    return text != nullptr ? text->text() : QString();
}

}  // namespace ambrel::capture
