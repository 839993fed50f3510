<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Search %1 Results</source>
        <translation>搜索 %1 结果</translation>
    </message>
</context>
</TS>
