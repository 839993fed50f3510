<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QObject</name>
    <message>
        <source>Search %1 Results</source>
        <translation>Search %1 Items</translation>
    </message>
</context>
</TS>
