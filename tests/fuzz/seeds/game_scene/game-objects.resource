<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="fuzz" type="scene_resource">
		<object name="root" parts="3"/>
		<character name="pip" model="no_model" set="birds" prob="3"/>
		<character name="pip2" set="birds" prob="0"/>
		<character name="lonely" prob="-5"/>
		<light name="lamp" light="true"/>
		<inventory name="gear" count="2"/>
		<text name="press_any_key" text="Go on" complete="-2147483648"/>
		<geometry name="picture" model="quad" motion="fade" complete="2"><add_motion name="show" first="0" last="3" length="1"/></geometry>
	</resource>
</resources>
