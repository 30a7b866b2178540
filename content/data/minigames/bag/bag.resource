<?xml version="1.0" encoding="UTF-8"?>
<!-- "bag": the clockmaker's travelling bag, its flap held by a brass lock
     of six number wheels "code_1".."code_4", "code_6", "code_7" (there is
     no 5). A click turns a wheel a step ("hit1".."hit6": the number clicked
     to comes to the top, under the lock's pointer); an untouched wheel
     shows 6. The code is on the luggage tag. When the wheels read it the
     shackle springs up and the flap opens ("open"), showing what the bag
     holds. Positions are in the 1024 x 768 screen, y upwards; a wheel's
     place is its centre, and its motion keeps it there while it turns. -->
<resources>
	<resource name="bag" type="scene_resource">
		<geometry name="background" model="bag_open" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<object name="flap_place" local="1 0 0 0 1 0 0 0 1 114 138 20">
			<geometry name="flap" model="bag_flap" motion="bag_flap_open">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="open" first="0" last="1" length="0.8"/>
			</geometry>
		</object>
		<geometry name="plate" model="bag_lock" local="1 0 0 0 1 0 0 0 1 222 250 10"/>
		<object name="shackle_place" local="1 0 0 0 1 0 0 0 1 462 410 12">
			<geometry name="shackle" model="bag_shackle" motion="bag_shackle_open">
				<add_motion name="start" first="0" last="0" length="0"/>
				<add_motion name="open" first="0" last="1" length="0.4"/>
			</geometry>
		</object>
		<geometry name="code_1" model="bag_wheel" motion="bag_turns_1" local="1 0 0 0 1 0 0 0 1 262 330 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
		</geometry>
		<geometry name="code_2" model="bag_wheel" motion="bag_turns_2" local="1 0 0 0 1 0 0 0 1 362 330 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
		</geometry>
		<geometry name="code_3" model="bag_wheel" motion="bag_turns_3" local="1 0 0 0 1 0 0 0 1 462 330 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
		</geometry>
		<geometry name="code_4" model="bag_wheel" motion="bag_turns_4" local="1 0 0 0 1 0 0 0 1 562 330 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
		</geometry>
		<geometry name="code_6" model="bag_wheel" motion="bag_turns_6" local="1 0 0 0 1 0 0 0 1 662 330 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
		</geometry>
		<geometry name="code_7" model="bag_wheel" motion="bag_turns_7" local="1 0 0 0 1 0 0 0 1 762 330 0">
			<add_motion name="hit1" first="0" last="1" length="0.25"/>
			<add_motion name="hit2" first="1" last="2" length="0.25"/>
			<add_motion name="hit3" first="2" last="3" length="0.25"/>
			<add_motion name="hit4" first="3" last="4" length="0.25"/>
			<add_motion name="hit5" first="4" last="5" length="0.25"/>
			<add_motion name="hit6" first="5" last="6" length="0.25"/>
		</geometry>

		<geometry name="border" model="minigame_border" motion="form_fade" local="1 0 0 0 1 0 0 0 1 96 48 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 766 604 -1"/>
			<button name="skip" model="minigame_skip" local="1 0 0 0 1 0 0 0 1 696 26 -1"/>
			<object name="skip_fill" local="1 0 0 0 1 0 0 0 1 702 20 -1">
				<geometry name="bar" model="minigame_fill" motion="minigame_fill_grow">
					<add_motion name="fill" first="0" last="1" length="4"/>
					<add_motion name="complete" first="1" last="2" length="0"/>
				</geometry>
			</object>
			<text name="description" model="minigame_description_area" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
		</geometry>
	</resource>
</resources>
