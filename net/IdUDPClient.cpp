#include "net/IdUDPClient.h"

#include "core/Exception.h"

TIdUDPClient::TIdUDPClient(TComponent* owner) : TIdComponent(owner) {}

TIdUDPClient::~TIdUDPClient() {
  SetActive(false);
}

void TIdUDPClient::SetBroadcastEnabled(bool enabled) {
  if (binding_)
    binding_->SetBroadcast(enabled);
  broadcastEnabled_ = enabled;
}

bool TIdUDPClient::Active() const noexcept {
  return binding_ != nullptr || (Loading() && streamedActive_);
}

void TIdUDPClient::SetActive(bool active) {
  if (Loading()) {
    streamedActive_ = active;
    return;
  }
  if (active == Active())
    return;
  if (active) {
    OpenBinding();
  } else {
    binding_.reset();
  }
}

void TIdUDPClient::Send(const AnsiString& text) {
  const net::sys::IPAddress address = ResolveHost(host_, ipVersion_);
  if (!binding_)
    OpenBinding();
  binding_->SendTo(address, port_, text);
}

void TIdUDPClient::Loaded() {
  TIdComponent::Loaded();
  if (streamedActive_) {
    streamedActive_ = false;
    SetActive(true);
  }
}

void TIdUDPClient::OpenBinding() {
  auto binding = std::make_unique<TIdSocketHandle>();
  binding->AllocateSocket(ipVersion_);
  binding->SetBroadcast(broadcastEnabled_);
  binding_ = std::move(binding);
}

namespace {

TIdIPVersion ParseIPVersion(const PropertyValue& value) {
  const AnsiString& name = value.AsIdentifier();
  if (name == "Id_IPv4")
    return Id_IPv4;
  if (name == "Id_IPv6")
    return Id_IPv6;
  throw EReadError("Id_IPv4 or Id_IPv6 expected");
}

TIdPort ParsePort(const PropertyValue& value) {
  const int port = value.AsInteger();
  if (port < 0 || port > 65535)
    throw EReadError("port out of range");
  return static_cast<TIdPort>(port);
}

}  // namespace

void TIdUDPClient::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Active") {
    SetActive(value.AsBoolean());
  } else if (name == "Host") {
    SetHost(value.AsString());
  } else if (name == "Port") {
    SetPort(ParsePort(value));
  } else if (name == "IPVersion") {
    SetIPVersion(ParseIPVersion(value));
  } else if (name == "BroadcastEnabled") {
    SetBroadcastEnabled(value.AsBoolean());
  } else if (name == "BufferSize") {
    bufferSize_ = value.AsInteger();
  } else if (name == "ReceiveTimeout") {
    receiveTimeout_ = value.AsInteger();
  } else {
    TIdComponent::SetProperty(name, value);
  }
}
