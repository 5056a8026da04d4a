/*
 * Shared builders for the layer and settings tests. Item element constants are joined into list
 * constants, ForegroundSettings and LayerSetting wrap these lists into settings elements, and the
 * test files combine them into whole layer and project elements. Write runs an object's WriteToXml
 * into a string, and Load hands an object the root of the parsed text, so a test can load a
 * fixture, write it back and compare the results through Text.
 */
#pragma once

// Fixtures of the settings and layer tests: list elements exactly as the writers produce them,
// so that loading and writing again must give the same text.

#include "Modules/App/Model/TSerr.h"

#include "App/RenderItemTestSupport.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <QXmlStreamWriter>

#include <string>

namespace tsr::app::layertest {

using itemtest::Parse;
using itemtest::ParsedXml;

// The item constants mix enabled and collapsed values, so a load that dropped either flag would
// change the written text.
inline QString const kYuvBlur = QStringLiteral(
    R"(<yuvBlurKeyItem collapsed="0" enabled="1"><blur>3</blur><blurType>2</blurType></yuvBlurKeyItem>)");
inline QString const kCrop = QStringLiteral(R"(<cropKeyItem collapsed="1" enabled="0"><left>0.1</left>)"
                                            R"(<right>0.2</right><bottom>0.3</bottom><top>0.4</top></cropKeyItem>)");
inline QString const kBlur =
    QStringLiteral(R"(<blurFilterItem collapsed="0" enabled="0"><blur>4</blur></blurFilterItem>)");
inline QString const kTransparency = QStringLiteral(
    R"(<transparencyFilterItem collapsed="0" enabled="1"><transparency>0.25</transparency></transparencyFilterItem>)");
inline QString const kTint = QStringLiteral(
    R"(<tintCompositeItem collapsed="0" enabled="1"><type>1</type><strength>0.5</strength></tintCompositeItem>)");
inline QString const kTransformation = QStringLiteral(
    R"(<transformationTransformItem collapsed="0" enabled="1"><translateX>0.5</translateX><translateY>0</translateY>)"
    R"(<scaleX>1</scaleX><scaleY>1</scaleY><rotation>15</rotation></transformationTransformItem>)");
inline QString const kFit =
    QStringLiteral(R"(<fitTransformItem collapsed="1" enabled="1"><fit>3</fit></fitTransformItem>)");

// Each list is its item constants joined in a fixed order, and a writer that reordered items would
// no longer match.
inline QString const kKeyList = "<keyList>" + kYuvBlur + kCrop + "</keyList>";
inline QString const kFilterList = "<filterList>" + kBlur + kTransparency + "</filterList>";
inline QString const kCompositeList = "<compositeList>" + kTint + "</compositeList>";
inline QString const kTransformList = "<transformList>" + kTransformation + "</transformList>";
inline QString const kMaskList = QStringLiteral(
    R"(<maskList><currentSelectedMaskIndex>1</currentSelectedMaskIndex><nameSuffix>2</nameSuffix>)"
    R"(<currentMaskMode>0</currentMaskMode><mask isRemove="1" isInverted="0" isClosed="0" isEnabled="1">)"
    R"(<maskName><![CDATA[Mask 1]]></maskName><feather>3</feather><scale>1</scale><zoom>1</zoom><handleList/>)"
    R"(</mask></maskList>)");
inline QString const kTextList = QStringLiteral(
    R"(<textList><currentSelectedTextIndex>1</currentSelectedTextIndex><nameSuffix>2</nameSuffix>)"
    R"(<textItem isEnabled="1"><zoom>1</zoom><textItemName><![CDATA[Text 1]]></textItemName>)"
    R"(<useOption>0</useOption><textString><![CDATA[Hello]]></textString><fontName><![CDATA[Tahoma]]></fontName>)"
    R"(<isBold>0</isBold><isItalic>0</isItalic><isUnderlined>0</isUnderlined><alignment>0</alignment>)"
    R"(<color red="255" green="255" blue="255"/><fontSize>72</fontSize><opacity>1</opacity>)"
    R"(<positionX>0</positionX><positionY>0</positionY><angle>0</angle></textItem></textList>)");

// The six lists in the order the writer uses.
inline QStringList const kForegroundListsInWriteOrder = {kKeyList,       kFilterList, kCompositeList,
                                                         kTransformList, kMaskList,   kTextList};

// The lists are joined with no separator. Passing a subset or a different order builds other
// settings elements from the same parts.
inline QString ForegroundSettings(QStringList const& lists = kForegroundListsInWriteOrder)
{
    return "<foregroundLayerSettings>" + lists.join(QString()) + "</foregroundLayerSettings>";
}

inline QString IdText(QUuid const& id)
{
    return id.toString();
}

// The lists default to the filter and transform lists. Any other content can be passed for a layer
// setting.
inline QString LayerSetting(QUuid const& parent, QString const& lists = kFilterList + kTransformList)
{
    return QStringLiteral("<layerSetting><parentId><![CDATA[%1]]></parentId>%2</layerSetting>")
        .arg(IdText(parent), lists);
}

// What one WriteToXml call writes, optionally inside a wrapper element.
template <typename T>
QString Write(T const& object, TSerr* status = nullptr, QString const& wrapper = QString())
{
    QString text;
    QXmlStreamWriter writer(&text);
    // No writeStartDocument is called, so the text has no XML declaration and matches the fixture
    // strings directly.
    if (!wrapper.isEmpty())
        writer.writeStartElement(wrapper);
    TSerr const result = object.WriteToXml(writer);
    if (!wrapper.isEmpty())
        writer.writeEndElement();
    // The written text is returned even when WriteToXml fails. Only callers that pass a status
    // pointer see the result.
    if (status)
        *status = result;
    return text;
}

template <typename T>
TSerr Load(T& object, QString const& xml)
{
    // The parse result stays in scope until LoadFromXml returns, and the loader's status is passed
    // back unchanged.
    ParsedXml parsed = Parse(xml);
    return object.LoadFromXml(parsed.root);
}

inline std::string Text(QString const& text)
{
    // A std::string lets gtest print both texts in full when a comparison fails.
    return text.toStdString();
}

} // namespace tsr::app::layertest
